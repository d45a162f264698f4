// Block quality and time of one image's top level: DevIL's encoder, the tool's, and libsquish's cluster fit, plain and weighted by alpha.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <IL/il.h>
#include <squish.h>

#include "bench_image.h"
#include "bc/dxt_blocks.h"
#include "dxt_levels.h"

namespace {

// The first three are PSNRs in dB, where higher is better.
struct Score {
  double rgb = 0;
  double alpha = 0;
  double visible = 0;  // colour, each texel weighted by its alpha
  double milliseconds = 0;
};

// `count` is the number of channel values behind the sum, or the sum of their weights. A mean
// squared error of 1 gives 48.13 dB; no error at all would divide by zero, so 99 stands for it.
double psnrOf(double squares, double count) {
  return squares == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * count / squares);
}

// Every encoder's blocks go through the same libsquish decoder, so the scores differ by the blocks
// alone. `flags` must name the format of the blocks, whose first row is the image's top one.
Score score(const RgbaImage& source, const std::vector<unsigned char>& blocks, int flags,
            double milliseconds) {
  std::vector<unsigned char> decoded(source.texels.size());
  squish::DecompressImage(decoded.data(), int(source.width), int(source.height), blocks.data(),
                          flags);
  double colour = 0, alpha = 0, visible = 0, weights = 0;
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    const double difference = double(decoded[i]) - source.texels[i];
    (i % 4 == 3 ? alpha : colour) += difference * difference;
    if (i % 4 != 3) {
      // The index finds the alpha of the same texel: for i = 9 it is 9 - 1 + 3 = 11. The weight is
      // added once per colour channel, so an opaque image sums to 3 * texels and its visible score
      // equals its RGB score.
      const double weight = source.texels[i - i % 4 + 3] / 255.0;
      visible += weight * difference * difference;
      weights += weight;
    }
  }
  const double texels = double(source.width) * source.height;
  return {psnrOf(colour, 3 * texels), psnrOf(alpha, texels),
          weights == 0 ? 99.0 : psnrOf(visible, weights), milliseconds};
}

// Each run overwrites the same output, so what is scored afterwards comes from the last run.
double timed(const std::function<void()>& run) { return 1000 * leastSeconds(3, run); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IMAGE DXT1|DXT3|DXT5\n", argv[0]);
    return 2;
  }
  const std::string name = argv[2];
  // The three choices below must agree, or blocks would be decoded as another format than they
  // were written in. A name other than DXT1 and DXT3 counts as DXT5 in each.
  const DxtFormat format = name == "DXT1" ? DxtFormat::Dxt1
                           : name == "DXT3" ? DxtFormat::Dxt3 : DxtFormat::Dxt5;
  const int flags = name == "DXT1" ? squish::kDxt1 : name == "DXT3" ? squish::kDxt3 : squish::kDxt5;
  const ILint devilFormat = name == "DXT1" ? IL_DXT1 : name == "DXT3" ? IL_DXT3 : IL_DXT5;
  std::vector<MipChain> faces;
  // This also starts DevIL, which the calls further down rely on.
  if (!loadDevilTopLevels(argv[1], faces)) {
    std::fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[1]);
    return 1;
  }
  const RgbaImage& top = faces[0][0];
  // The three encoders after DevIL share this buffer, so each must be scored before the next one
  // runs.
  std::vector<unsigned char> blocks(dxtLevelSize(top.width, top.height, format));

  // DevIL's own encoder on the same texels, the top row first as in a file.
  ILuint devil = 0;
  ilGenImages(1, &devil);
  ilBindImage(devil);
  ilTexImage(top.width, top.height, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE,
             const_cast<unsigned char*>(top.texels.data()));
  ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
  ilSetInteger(IL_DXTC_FORMAT, devilFormat);
  // Room for the 128-byte DDS header and the blocks, with some to spare.
  std::vector<unsigned char> file(128 + blocks.size() + 1024);
  const double devilMs = timed([&] {
    // ilSaveL writes the bound image. The time taken includes writing the header, not the blocks
    // alone.
    ilBindImage(devil);
    ilSaveL(IL_DDS, file.data(), static_cast<ILuint>(file.size()));
  });
  // The blocks start after the header; the spare bytes at the end do no harm, as the decoder reads
  // only the blocks the image's size calls for.
  const Score devilScore = score(top, std::vector<unsigned char>(file.begin() + 128, file.end()),
                                 flags, devilMs);

  const double toolMs = timed([&] { compressDxtLevel(top, format, blocks.data()); });
  const Score toolScore = score(top, blocks, flags, toolMs);

  const double squishMs = timed([&] {
    squish::CompressImage(top.texels.data(), int(top.width), int(top.height), blocks.data(),
                          flags | squish::kColourClusterFit);
  });
  const Score squishScore = score(top, blocks, flags, squishMs);

  // The same fit, but each texel's colour error counts by its alpha, which favours the visible
  // score over the plain RGB one.
  const double weightedMs = timed([&] {
    squish::CompressImage(top.texels.data(), int(top.width), int(top.height), blocks.data(),
                          flags | squish::kColourClusterFit | squish::kWeightColourByAlpha);
  });
  const Score weightedScore = score(top, blocks, flags, weightedMs);

  // One line per encoder: name, RGB dB, alpha dB, visible-colour dB, ms.
  for (const auto& row : {std::make_pair("DevIL", devilScore), std::make_pair("vsc2dds", toolScore),
                          std::make_pair("libsquish cluster fit", squishScore),
                          std::make_pair("libsquish alpha-weighted cluster fit", weightedScore)}) {
    std::printf("%s\t%.2f\t%.2f\t%.2f\t%.1f\n", row.first, row.second.rgb, row.second.alpha,
                row.second.visible, row.second.milliseconds);
  }
  return 0;
}
