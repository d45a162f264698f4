// Mip levels 1 to 4 of one opaque image, the tool's windowed sinc against the box it replaced, each against a Lanczos resize of the top level in linear light: PSNR before and after DXT1, fine detail kept, and texels outside their source's range.
//
// The reference is each level resized straight from the top by a Lanczos
// kernel of three lobes, in doubles, in linear light. The box chain is the
// 2x2 mean of the 8-bit level above in linear light, as the tool made its
// levels before. Fine detail is what of the reference's a level holds
// (detailKept); a texel is outside its
// range where after DXT1 a channel lies more than 6 beyond every texel the
// level above holds under it and one more either side. A border of four
// texels is left out of every measure: the kernels differ at the edge.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench_image.h"
#include "dxt_levels.h"
#include "reference_filters.h"
#include "image/mipmaps.h"

namespace {

const unsigned BORDER = 4;

// A level's light, three channels a texel.
struct Light {
  unsigned width = 0, height = 0;
  std::vector<double> texels;
  double at(unsigned x, unsigned y, int c) const { return texels[(std::size_t(y) * width + x) * 3 + c]; }
};

Light lightOf(const RgbaImage& level) {
  Light light{level.width, level.height, {}};
  for (std::size_t i = 0; i < std::size_t(level.width) * level.height; ++i) {
    for (int c = 0; c < 3; ++c) light.texels.push_back(srgbToLinear(level.texels[4 * i + c]));
  }
  return light;
}

double lanczos(double x) {
  const double pi = std::acos(-1.0);
  if (std::abs(x) < 1e-12) return 1;
  if (std::abs(x) >= 3) return 0;
  return 3 * std::sin(pi * x) * std::sin(pi * x / 3) / (pi * pi * x * x);
}

// The top's light resized to `width` x `height` by Lanczos-3, the edge
// texels repeated beyond the edge.
Light lanczosOf(const Light& top, unsigned width, unsigned height) {
  auto resize = [](const Light& from, unsigned toWidth, unsigned toHeight, bool across) {
    Light to{toWidth, toHeight, std::vector<double>(std::size_t(toWidth) * toHeight * 3)};
    const unsigned fromSize = across ? from.width : from.height, toSize = across ? toWidth : toHeight;
    const double scale = double(fromSize) / toSize;
    for (unsigned t = 0; t < toSize; ++t) {
      const double centre = (t + 0.5) * scale;
      const int first = int(std::floor(centre - 3 * scale)), last = int(std::ceil(centre + 3 * scale));
      std::vector<std::pair<unsigned, double>> taps;
      double sum = 0;
      for (int i = first; i <= last; ++i) {
        const double w = lanczos((i + 0.5 - centre) / scale);
        if (w == 0) continue;
        taps.push_back({unsigned(std::clamp(i, 0, int(fromSize) - 1)), w});
        sum += w;
      }
      for (unsigned o = 0; o < (across ? toHeight : toWidth); ++o) {
        for (int c = 0; c < 3; ++c) {
          double v = 0;
          for (const auto& [i, w] : taps) v += w * (across ? from.at(i, o, c) : from.at(o, i, c));
          to.texels[((across ? std::size_t(o) * toWidth + t : std::size_t(t) * toWidth + o)) * 3 + c] = v / sum;
        }
      }
    }
    return to;
  };
  return resize(resize(top, width, top.height, true), width, height, false);
}

// The box chain the tool made before: each texel the mean light of the
// 2x2 texels above it, encoded to 8 bits (boxHalf, the tests' reference).
RgbaImage boxBelow(const RgbaImage& above) {
  ImageLevel level{above.width, above.height, std::vector<unsigned char>(above.texels.begin(), above.texels.end())};
  const ImageLevel half = boxHalf(level, true);
  RgbaImage below;
  below.width = half.width;
  below.height = half.height;
  below.texels.assign(half.rgba.begin(), half.rgba.end());
  return below;
}

RgbaImage afterDxt1(const RgbaImage& level) {
  std::vector<unsigned char> blocks(std::size_t((level.width + 3) / 4) * ((level.height + 3) / 4) * 8);
  compressDxtLevel(level, DxtFormat::Dxt1, blocks.data());
  RgbaImage decoded;
  decompressDxtLevel(blocks.data(), level.width, level.height, DxtFormat::Dxt1, decoded);
  return decoded;
}

double psnrOf(const Light& reference, const RgbaImage& level) {
  double sum = 0;
  std::size_t count = 0;
  for (unsigned y = BORDER; y + BORDER < level.height; ++y) {
    for (unsigned x = BORDER; x + BORDER < level.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const double d = 255 * (reference.at(x, y, c) - srgbToLinear(level.texels[(std::size_t(y) * level.width + x) * 4 + c]));
        sum += d * d;
        ++count;
      }
    }
  }
  return 10 * std::log10(255.0 * 255.0 * count / std::max(sum, 1e-9));
}

// How much of the reference's fine detail `light` holds: each level's
// difference from its own 3x3 mean projected on the reference's, over the
// reference's own, so that aliasing, which does not follow the reference,
// counts for nothing.
double detailKept(const Light& light, const Light& reference) {
  double along = 0, own = 0;
  for (unsigned y = BORDER; y + BORDER < light.height; ++y) {
    for (unsigned x = BORDER; x + BORDER < light.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        double mean = 0, referenceMean = 0;
        for (int d = 0; d < 9; ++d) {
          mean += light.at(x + d % 3 - 1, y + d / 3 - 1, c) / 9;
          referenceMean += reference.at(x + d % 3 - 1, y + d / 3 - 1, c) / 9;
        }
        const double detail = reference.at(x, y, c) - referenceMean;
        along += (light.at(x, y, c) - mean) * detail;
        own += detail * detail;
      }
    }
  }
  return along / std::max(own, 1e-12);
}

// The share of texels of `level` (after DXT1) with a channel more than 6
// outside the range of the texels of `above` under it and one more either
// side.
double outsideShare(const RgbaImage& above, const RgbaImage& level) {
  std::size_t outside = 0, count = 0;
  for (unsigned y = BORDER; y + BORDER < level.height; ++y) {
    for (unsigned x = BORDER; x + BORDER < level.width; ++x) {
      bool out = false;
      for (int c = 0; c < 3; ++c) {
        int low = 255, high = 0;
        for (unsigned sy = 2 * y - 1; sy <= 2 * y + 2; ++sy) {
          for (unsigned sx = 2 * x - 1; sx <= 2 * x + 2; ++sx) {
            const int v = above.texels[(std::size_t(sy) * above.width + sx) * 4 + c];
            low = std::min(low, v);
            high = std::max(high, v);
          }
        }
        const int v = level.texels[(std::size_t(y) * level.width + x) * 4 + c];
        out = out || v < low - 6 || v > high + 6;
      }
      outside += out;
      ++count;
    }
  }
  return double(outside) / double(std::max<std::size_t>(count, 1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s IMAGE\n(prints a line a level: level, then box and sinc PSNR, PSNR after DXT1, detail ratio, share outside)\n", argv[0]);
    return 2;
  }
  RgbaImage top;
  if (!loadTopLevel(argv[1], top)) {
    std::fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[1]);
    return 1;
  }
  for (std::size_t i = 0; i < std::size_t(top.width) * top.height; ++i) top.texels[4 * i + 3] = 255;
  const Light light = lightOf(top);
  MipChain sinc{top};
  if (!buildMipChain(sinc, 1, MipFilter::LinearLight)) return 1;
  MipChain box{top};
  // The levels measured; an odd side's last texels are dropped, as the
  // box dropped them.
  while (box.size() <= 4 && box.back().width >= 2 && box.back().height >= 2) {
    box.push_back(boxBelow(box.back()));
  }
  for (unsigned level = 1; level <= 4 && level < sinc.size() && level < box.size(); ++level) {
    if (sinc[level].width <= 2 * BORDER + 2 || sinc[level].height <= 2 * BORDER + 2) break;
    const Light reference = lanczosOf(light, sinc[level].width, sinc[level].height);
    std::printf("%u", level);
    for (const MipChain* chain : {&box, &sinc}) {
      const RgbaImage& made = (*chain)[level];
      const RgbaImage dxt1 = afterDxt1(made);
      std::printf("\t%.3f\t%.3f\t%.3f\t%.5f", psnrOf(reference, made), psnrOf(reference, dxt1),
                  detailKept(lightOf(made), reference), outsideShare((*chain)[level - 1], dxt1));
    }
    std::printf("\n");
  }
  return 0;
}
