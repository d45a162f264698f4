// The DXT5 alpha halves of one image's top level against stb_dxt's and libsquish's: PSNR over the blocks whose alpha varies, and time a block on one thread.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <squish.h>
#include <stb_dxt.h>

#include "bc/alpha_block.h"
#include "bench_image.h"

namespace {

double psnrOf(double squares, double texels) {
  return squares == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * texels / squares);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s IMAGE\n", argv[0]);
    return 2;
  }
  std::vector<MipChain> faces;
  if (!loadDevilTopLevels(argv[1], faces)) {
    std::fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[1]);
    return 1;
  }
  const RgbaImage& top = faces[0][0];
  // The whole blocks whose alpha varies: the others every encoder makes exact.
  std::vector<std::vector<unsigned char>> blocks;
  for (unsigned by = 0; by + 4 <= top.height; by += 4) {
    for (unsigned bx = 0; bx + 4 <= top.width; bx += 4) {
      std::vector<unsigned char> alphas(16);
      bool varies = false;
      for (int i = 0; i < 16; ++i) {
        alphas[i] = top.texels[((std::size_t(by) + i / 4) * top.width + bx + i % 4) * 4 + 3];
        varies = varies || alphas[i] != alphas[0];
      }
      if (varies) blocks.push_back(alphas);
    }
  }
  if (blocks.empty()) {
    std::printf("0\t0\t0\t0\t0\t0\t0\n");
    return 0;
  }
  std::vector<unsigned char> stb(blocks.size() * 8), squishes(blocks.size() * 8), ours(blocks.size() * 8);
  const double stbSeconds = leastSeconds(3, [&] {
    for (std::size_t b = 0; b < blocks.size(); ++b) stb_compress_bc4_block(&stb[b * 8], blocks[b].data());
  });
  const double squishSeconds = leastSeconds(3, [&] {
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      unsigned char rgba[64] = {}, whole[16];
      for (int i = 0; i < 16; ++i) rgba[i * 4 + 3] = blocks[b][i];
      squish::Compress(rgba, whole, squish::kDxt5);
      std::memcpy(&squishes[b * 8], whole, 8);
    }
  });
  const double ourSeconds = leastSeconds(3, [&] {
    for (std::size_t b = 0; b < blocks.size(); ++b) encodeAlphaBlock(blocks[b].data(), 0xFFFF, &ours[b * 8]);
  });
  double errors[3] = {};
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    errors[0] += alphaBlockError(&stb[b * 8], blocks[b].data(), 0xFFFF);
    errors[1] += alphaBlockError(&squishes[b * 8], blocks[b].data(), 0xFFFF);
    errors[2] += alphaBlockError(&ours[b * 8], blocks[b].data(), 0xFFFF);
  }
  // Blocks, then stb's, libsquish's and the tool's dB, then each one's
  // microseconds a block.
  const double texels = 16.0 * double(blocks.size());
  std::printf("%zu\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\n", blocks.size(), psnrOf(errors[0], texels),
              psnrOf(errors[1], texels), psnrOf(errors[2], texels), stbSeconds * 1e6 / double(blocks.size()),
              squishSeconds * 1e6 / double(blocks.size()), ourSeconds * 1e6 / double(blocks.size()));
  return 0;
}
