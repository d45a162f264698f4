// Test helper: whole levels compressed and decoded in one call, as the tool's bands make and read them.
#include "dxt_levels.h"

#include <cstring>

#include <squish.h>

#include "bc/dxt_blocks.h"
#include "bc/dxt_decode.h"

void compressDxtLevel(const RgbaImage& level, DxtFormat format, unsigned char* blocks,
                      bool alphaTest) {
  BlockRowOptions options;
  options.format = format;
  options.alphaTest = alphaTest;
  compressDxtBlockRows(viewOf(level), 0, blocksAcross(level.height), blocks, options);
}

void decompressDxtLevel(const unsigned char* blocks, unsigned width, unsigned height,
                        DxtFormat format, RgbaImage& level) {
  decompressBlocks(blocks, width, height, blockFormatOf(format), level);
}

// `index` runs on across block rows, and blocks cut by the right or bottom edge are neither
// counted nor taken. A 10x8 level has 2x2 whole blocks, so a `step` of 3 takes blocks 0 and 3, the
// latter at texel (4, 4). `step` must not be 0.
std::vector<BlockTexels> opaqueBlocksOf(const unsigned char* texels, unsigned width,
                                        unsigned height, unsigned step) {
  std::vector<BlockTexels> blocks;
  unsigned index = 0;
  for (unsigned by = 0; by + 4 <= height; by += 4) {
    for (unsigned bx = 0; bx + 4 <= width; bx += 4, ++index) {
      if (index % step != 0) continue;
      BlockTexels block;
      for (unsigned row = 0; row < 4; ++row) {
        std::memcpy(&block[row * 16], texels + (std::size_t(by + row) * width + bx) * 4, 16);
      }
      for (int i = 0; i < 16; ++i) block[i * 4 + 3] = 255;
      blocks.push_back(block);
    }
  }
  return blocks;
}

double colourBlockError(const BlockTexels& texels, const unsigned char block[8], bool dxt5,
                        bool* opaque) {
  unsigned char whole[16] = {};
  // A DXT5 block holds its alpha in bytes 0 to 7 and its colour in bytes 8 to 15.
  std::memcpy(dxt5 ? whole + 8 : whole, block, 8);
  // With both alpha endpoints 255 and every index 0, each texel decodes to alpha 255, so `opaque`
  // can only turn false for DXT1.
  if (dxt5) whole[0] = whole[1] = 255;  // an alpha half of 255 throughout
  unsigned char decoded[64];
  squish::Decompress(decoded, whole, dxt5 ? squish::kDxt5 : squish::kDxt1);
  double error = 0;
  bool allOpaque = true;
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) {
      // Alpha adds nothing to the error: a texel off by 3 in red and 4 in green adds 9 + 16 = 25.
      const double d = double(decoded[i * 4 + c]) - double(texels[i * 4 + c]);
      error += d * d;
    }
    allOpaque = allOpaque && decoded[i * 4 + 3] == 255;
  }
  if (opaque != nullptr) *opaque = allOpaque;
  return error;
}
