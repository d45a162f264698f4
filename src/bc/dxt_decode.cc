// Blocks decoded to texels exactly as graphics hardware decodes them: DXT1, DXT3 and DXT5, BC4 and BC5.
#include "bc/dxt_decode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <squish.h>

#include "format/dds_format.h"

namespace {

const unsigned TEXELS = dds::BLOCK_SIDE * dds::BLOCK_SIDE;

// One channel block of BC4, or half of BC5: DXT5's alpha block. libsquish
// decodes it inside a DXT5 block (its own BC4 and BC5 decoders give other
// values), whose colour half is then left unread.
void decodeChannel(const unsigned char* channel, unsigned char values[TEXELS]) {
  unsigned char block[16] = {};
  std::memcpy(block, channel, 8);
  unsigned char decoded[TEXELS * 4];
  squish::Decompress(decoded, block, squish::kDxt5);
  for (unsigned i = 0; i < TEXELS; ++i) values[i] = decoded[i * 4 + 3];
}

void decodeBlock(const unsigned char* block, BlockFormat format, unsigned char rgba[TEXELS * 4]) {
  switch (format) {
    case BlockFormat::Dxt1:
    case BlockFormat::Dxt3:
    case BlockFormat::Dxt5:
      // libsquish widens endpoints by bit replication, as hardware does.
      squish::Decompress(rgba, block,
                         format == BlockFormat::Dxt1   ? squish::kDxt1
                         : format == BlockFormat::Dxt3 ? squish::kDxt3
                                                       : squish::kDxt5);
      return;
    case BlockFormat::Bc4: {
      unsigned char values[TEXELS];
      decodeChannel(block, values);
      for (unsigned i = 0; i < TEXELS; ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = values[i];
        rgba[i * 4 + 3] = 255;
      }
      return;
    }
    case BlockFormat::Bc5: {
      unsigned char red[TEXELS], green[TEXELS];
      decodeChannel(block, red);
      decodeChannel(block + 8, green);
      for (unsigned i = 0; i < TEXELS; ++i) {
        rgba[i * 4] = red[i];
        rgba[i * 4 + 1] = green[i];
        rgba[i * 4 + 2] = normalBlue(red[i], green[i]);
        rgba[i * 4 + 3] = 255;
      }
      return;
    }
  }
}

}  // namespace

unsigned char normalBlue(unsigned char red, unsigned char green) {
  const double x = red / 127.5 - 1, y = green / 127.5 - 1;
  const double z = std::sqrt(std::max(0.0, 1 - x * x - y * y));
  return static_cast<unsigned char>(std::lround((z + 1) * 127.5));
}

void rebuildNormalBlue(RgbaImage& level) {
  for (std::size_t i = 0; i + 3 < level.texels.size(); i += 4) {
    level.texels[i + 2] = normalBlue(level.texels[i], level.texels[i + 1]);
  }
}

void decompressBlocks(const unsigned char* blocks, unsigned width, unsigned height,
                      BlockFormat format, RgbaImage& level) {
  const std::size_t blockBytes = blockBytesOf(format);
  level.width = width;
  level.height = height;
  level.texels.resize(std::size_t(width) * height * 4);
  const unsigned side = dds::BLOCK_SIDE;
  unsigned char decoded[TEXELS * 4];
  for (unsigned by = 0; by < height; by += side) {
    for (unsigned bx = 0; bx < width; bx += side, blocks += blockBytes) {
      decodeBlock(blocks, format, decoded);
      const unsigned columns = std::min(side, width - bx);
      for (unsigned row = 0; row < side && by + row < height; ++row) {
        std::memcpy(level.texels.data() + (std::size_t(by + row) * width + bx) * 4,
                    decoded + row * side * 4, columns * 4);
      }
    }
  }
}

void decompressDxtLevel(const unsigned char* blocks, unsigned width, unsigned height,
                        DxtFormat format, RgbaImage& level) {
  decompressBlocks(blocks, width, height, blockFormatOf(format), level);
}
