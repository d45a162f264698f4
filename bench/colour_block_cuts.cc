// Chooses the colour encoder's table of cuts: over the opaque blocks of training images, the cuts that most lower each image's share of error left by the best cut near each block's own, one at a time.
//
// Each block is ordered along its principal axis as the encoder orders it,
// every cut of its sixteen texels into four runs (969) is given the error of
// its least-squares endpoints rounded to 5:6:5, and the cuts within one
// texel of the axis's own are searched first, as the encoder searches them.
// Then the cut that takes the most off the sum over the images of each
// image's share of its error so far is added, until COUNT are chosen; they are
// printed as the encoder's table, in the order chosen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_image.h"

namespace {

struct Cut {
  int at[3];
};

std::vector<Cut> everyCut() {
  std::vector<Cut> cuts;
  for (int first = 0; first <= 16; ++first) {
    for (int second = first; second <= 16; ++second) {
      for (int third = second; third <= 16; ++third) cuts.push_back({{first, second, third}});
    }
  }
  return cuts;
}

int widened(int q, int channel) { return channel == 1 ? (q << 2 | q >> 4) : (q << 3 | q >> 2); }

// What the encoder's search sees of one block: the running sums of its
// texels in their order along the axis, and the axis's own cut.
struct Ordered {
  double prefix[17][3];
  int natural[3];
};

Ordered orderedOf(const unsigned char* rgba) {
  float texel[16][3], mean[3] = {};
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) {
      texel[i][c] = rgba[4 * i + c];
      mean[c] += texel[i][c] / 16;
    }
  }
  float cov[3][3] = {};
  for (int i = 0; i < 16; ++i) {
    for (int x = 0; x < 3; ++x) {
      for (int y = 0; y < 3; ++y) cov[x][y] += (texel[i][x] - mean[x]) * (texel[i][y] - mean[y]);
    }
  }
  const int widest = cov[0][0] >= cov[1][1] && cov[0][0] >= cov[2][2] ? 0 : cov[1][1] >= cov[2][2] ? 1 : 2;
  float axis[3] = {cov[widest][0], cov[widest][1], cov[widest][2]};
  for (int iteration = 0; iteration < 6; ++iteration) {
    float next[3];
    for (int x = 0; x < 3; ++x) next[x] = cov[x][0] * axis[0] + cov[x][1] * axis[1] + cov[x][2] * axis[2];
    const float length = std::max({std::fabs(next[0]), std::fabs(next[1]), std::fabs(next[2])});
    if (length < 1e-12f) break;
    for (int x = 0; x < 3; ++x) axis[x] = next[x] / length;
  }
  if (axis[0] == 0 && axis[1] == 0 && axis[2] == 0) axis[0] = axis[1] = axis[2] = 1;
  float along[16];
  long key[16];
  for (int i = 0; i < 16; ++i) {
    along[i] = texel[i][0] * axis[0] + texel[i][1] * axis[1] + texel[i][2] * axis[2];
    key[i] = std::lround(along[i] * 1024) * 16 + i;
  }
  int order[16];
  for (int i = 0; i < 16; ++i) order[i] = i;
  std::sort(order, order + 16, [&](int a, int b) { return key[a] < key[b]; });
  Ordered ordered;
  for (int c = 0; c < 3; ++c) ordered.prefix[0][c] = 0;
  for (int k = 0; k < 16; ++k) {
    for (int c = 0; c < 3; ++c) ordered.prefix[k + 1][c] = ordered.prefix[k][c] + texel[order[k]][c];
  }
  const float low = *std::min_element(along, along + 16), high = *std::max_element(along, along + 16);
  for (int r = 0; r < 3; ++r) {
    const float edge = low + (high - low) * (float(r) + 0.5f) / 3;
    ordered.natural[r] = int(std::count_if(along, along + 16, [&](float a) { return a < edge; }));
  }
  return ordered;
}

// The cut's error with its least-squares endpoints as stored, less the
// texels' own squares; huge for a cut that fits no line.
double cutError(const Ordered& o, const Cut& cut) {
  const double r1 = cut.at[1] - cut.at[0], r2 = cut.at[2] - cut.at[1];
  const double aa = cut.at[0] + r1 * 4 / 9 + r2 / 9, bb = 16 - cut.at[2] + r2 * 4 / 9 + r1 / 9;
  const double ab = (r1 + r2) * 2 / 9, determinant = aa * bb - ab * ab;
  if (determinant < 1e-3) return 1e30;
  double error = 0;
  for (int c = 0; c < 3; ++c) {
    const double ax = (o.prefix[cut.at[0]][c] + o.prefix[cut.at[1]][c] + o.prefix[cut.at[2]][c]) / 3;
    const double bx = o.prefix[16][c] - ax;
    const int most = c == 1 ? 63 : 31;
    const double a = std::clamp((ax * bb - bx * ab) / determinant, 0.0, 255.0);
    const double b = std::clamp((bx * aa - ax * ab) / determinant, 0.0, 255.0);
    const double wa = widened(int(std::nearbyint(a * most / 255)), c);
    const double wb = widened(int(std::nearbyint(b * most / 255)), c);
    error += aa * wa * wa + bb * wb * wb + 2 * ab * wa * wb - 2 * wa * ax - 2 * wb * bx;
  }
  return error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s COUNT BLOCKS IMAGE...\n(about BLOCKS blocks of each image, spread evenly)\n",
                 argv[0]);
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const unsigned wanted = unsigned(std::max(1, std::atoi(argv[2])));
  const std::vector<Cut> cuts = everyCut();
  std::vector<float> errors;  // cuts.size() to a block
  std::vector<float> best;    // each block's best so far
  for (int a = 3; a < argc; ++a) {
    RgbaImage level;
    if (!loadTopLevel(argv[a], level)) {
      std::fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[a]);
      return 1;
    }
    // Every image weighs the same, whatever its size: about `wanted` of
    // its blocks, each cut's error (the texels' own squares added back)
    // over the image's summed error with the cuts near the axis's own. A
    // cut's gain is then the share of error it takes off each image, which
    // counts a decibel on a smooth gradient as much as one on a busy
    // photograph.
    const unsigned step = std::max(1u, (level.width / 4) * (level.height / 4) / wanted);
    std::vector<float> imageErrors, imageBest;
    double imageTotal = 1;  // a flat image's blocks err not at all
    unsigned index = 0;
    for (unsigned by = 0; by + 4 <= level.height; by += 4) {
      for (unsigned bx = 0; bx + 4 <= level.width; bx += 4) {
        if (index++ % step != 0) continue;
        unsigned char rgba[64];
        double own = 0;
        for (unsigned row = 0; row < 4; ++row) {
          std::copy_n(&level.texels[((by + row) * level.width + bx) * 4], 16, rgba + row * 16);
        }
        for (int i = 0; i < 16; ++i) {
          for (int c = 0; c < 3; ++c) own += double(rgba[4 * i + c]) * rgba[4 * i + c];
        }
        const Ordered o = orderedOf(rgba);
        for (const Cut& cut : cuts) imageErrors.push_back(float(std::max(0.0, cutError(o, cut) + own)));
        double nearest = 1e30;
        for (int d = 0; d < 27; ++d) {
          Cut near;
          near.at[0] = std::clamp(o.natural[0] + d / 9 - 1, 0, 16);
          near.at[1] = std::min(std::max(near.at[0], o.natural[1] + d / 3 % 3 - 1), 16);
          near.at[2] = std::min(std::max(near.at[1], o.natural[2] + d % 3 - 1), 16);
          nearest = std::min(nearest, cutError(o, near));
        }
        imageBest.push_back(float(std::max(0.0, nearest + own)));
        imageTotal += imageBest.back();
      }
    }
    for (float& error : imageErrors) error = float(error / imageTotal);
    for (float& error : imageBest) error = float(error / imageTotal);
    errors.insert(errors.end(), imageErrors.begin(), imageErrors.end());
    best.insert(best.end(), imageBest.begin(), imageBest.end());
  }
  const std::size_t blocks = best.size();
  std::fprintf(stderr, "%zu blocks\n", blocks);
  // A cut's errors side by side, for the sums over the blocks.
  std::vector<float> byCut(errors.size());
  for (std::size_t b = 0; b < blocks; ++b) {
    for (std::size_t c = 0; c < cuts.size(); ++c) byCut[c * blocks + b] = errors[b * cuts.size() + c];
  }
  errors.clear();
  errors.shrink_to_fit();
  std::vector<bool> chosen(cuts.size(), false);
  for (int n = 0; n < count; ++n) {
    double most = -1;
    std::size_t pick = 0;
    for (std::size_t c = 0; c < cuts.size(); ++c) {
      if (chosen[c]) continue;
      double gain = 0;
      const float* e = &byCut[c * blocks];
      for (std::size_t b = 0; b < blocks; ++b) gain += std::max(0.0f, best[b] - e[b]);
      if (gain > most) {
        most = gain;
        pick = c;
      }
    }
    chosen[pick] = true;
    for (std::size_t b = 0; b < blocks; ++b) best[b] = std::min(best[b], byCut[pick * blocks + b]);
    std::printf("{%d,%d,%d},%s", cuts[pick].at[0], cuts[pick].at[1], cuts[pick].at[2], n % 9 == 8 ? "\n" : " ");
    std::fflush(stdout);
  }
  std::printf("\n");
  return 0;
}
