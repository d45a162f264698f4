// The colour blocks of one image's top level against stb_dxt's high-quality blocks and libsquish's cluster fit: quality, time on one thread, and the blocks stb does better.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <squish.h>
#include <stb_dxt.h>

#include "bc/colour_block.h"
#include "bench_image.h"
#include "dxt_levels.h"

namespace {

// The summed squared error over R, G and B of each block as libsquish
// decodes it, as DXT1 or as the colour half of DXT5.
std::vector<double> errorsOf(const std::vector<BlockTexels>& blocks,
                             const std::vector<unsigned char>& out, bool dxt1) {
  std::vector<double> errors;
  for (std::size_t b = 0; b < blocks.size(); ++b) errors.push_back(colourBlockError(blocks[b], &out[b * 8], !dxt1));
  return errors;
}

double psnrOf(const std::vector<double>& errors) {
  double sum = 0;
  for (const double error : errors) sum += error;
  return 10 * std::log10(255.0 * 255.0 * 48.0 * double(errors.size()) / sum);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s IMAGE\n", argv[0]);
    return 2;
  }
  RgbaImage top;
  if (!loadTopLevel(argv[1], top)) {
    std::fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[1]);
    return 1;
  }
  const std::vector<BlockTexels> blocks = opaqueBlocksOf(top.texels.data(), top.width, top.height);
  std::vector<unsigned char> stb(blocks.size() * 8), ours(blocks.size() * 8), cluster(blocks.size() * 8);
  // One line per mode: four colours (DXT3 and DXT5 colour halves) and DXT1
  // with its three-colour mode. Each: stb's dB, ours, cluster fit's, our
  // block time over stb's, cluster fit's over stb's, and the share of blocks
  // where stb's errs less than ours, with their median excess.
  for (const bool dxt1 : {false, true}) {
    const double stbSeconds = leastSeconds(5, [&] {
      for (std::size_t b = 0; b < blocks.size(); ++b) {
        stb_compress_dxt_block(&stb[b * 8], blocks[b].data(), 0, STB_DXT_HIGHQUAL);
      }
    });
    const double ourSeconds = leastSeconds(5, [&] {
      for (std::size_t b = 0; b < blocks.size(); ++b) encodeColourBlock(blocks[b].data(), dxt1, &ours[b * 8]);
    });
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      unsigned char whole[16];
      squish::Compress(blocks[b].data(), whole, (dxt1 ? squish::kDxt1 : squish::kDxt5) | squish::kColourClusterFit);
      std::memcpy(&cluster[b * 8], dxt1 ? whole : whole + 8, 8);
    }
    const double clusterSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::vector<double> stbErrors = errorsOf(blocks, stb, dxt1), ourErrors = errorsOf(blocks, ours, dxt1);
    std::vector<double> excess;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      if (ourErrors[b] > stbErrors[b]) excess.push_back(ourErrors[b] / stbErrors[b] - 1);
    }
    std::sort(excess.begin(), excess.end());
    std::printf("%s\t%.3f\t%.3f\t%.3f\t%.2f\t%.1f\t%.4f\t%.3f\n", dxt1 ? "DXT1" : "four colours",
                psnrOf(stbErrors), psnrOf(ourErrors), psnrOf(errorsOf(blocks, cluster, dxt1)),
                ourSeconds / stbSeconds, clusterSeconds / stbSeconds,
                double(excess.size()) / double(blocks.size()), excess.empty() ? 0.0 : excess[excess.size() / 2]);
  }
  return 0;
}
