// Blocks decoded to texels exactly as graphics hardware decodes them: DXT1, DXT3 and DXT5, BC4, BC5, BC6H and BC7.
#include "bc/dxt_decode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <squish.h>

#include "bc/bc6h_decode.h"
#include "bc/bc7_decode.h"
#include "format/dds_format.h"
#include "format/half_float.h"
#include "image/linear_light.h"

namespace {

// Turns block-compressed levels into RGBA bytes: decompressBlocks walks the blocks row by row,
// decodeBlock expands each into a scratch array of TEXELS texels, and only the part inside the
// level is copied out. decompressAlphaBlock, which decodes a single channel, serves BC4 and both
// halves of BC5.
const unsigned TEXELS = dds::BLOCK_SIDE * dds::BLOCK_SIDE;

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
      // A BC4 block is laid out like the alpha half of a DXT5 block, so one decoder does both; the
      // value is shown as opaque grey.
      decompressAlphaBlock(block, values);
      for (unsigned i = 0; i < TEXELS; ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = values[i];
        rgba[i * 4 + 3] = 255;
      }
      return;
    }
    case BlockFormat::Bc7:
      decodeBc7Block(block, rgba);
      return;
    case BlockFormat::Bc6hUnsigned:
    case BlockFormat::Bc6hSigned: {
      // Half floats of linear light, shown as HDR files are.
      std::uint16_t rgb[TEXELS * 3];
      decodeBc6hBlock(block, format == BlockFormat::Bc6hSigned, rgb);
      for (unsigned i = 0; i < TEXELS; ++i) {
        for (unsigned c = 0; c < 3; ++c) rgba[i * 4 + c] = srgbOfLinear(floatOfHalf(rgb[i * 3 + c]));
        rgba[i * 4 + 3] = 255;
      }
      return;
    }
    case BlockFormat::Bc5: {
      unsigned char red[TEXELS], green[TEXELS];
      decompressAlphaBlock(block, red);
      // Two 8-byte single-channel halves, red then green; blue is not stored and is rebuilt from
      // them.
      decompressAlphaBlock(block + 8, green);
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

void decompressAlphaBlock(const unsigned char* block, unsigned char alphas[TEXELS]) {
  const int first = block[0], second = block[1];
  unsigned char values[8] = {static_cast<unsigned char>(first),
                             static_cast<unsigned char>(second)};
  // The order of the endpoints selects the mode, and equal ones take the six-value branch. The
  // division truncates, as in compressAlphaTestHalf, whose table must match this one: 255 and 0
  // give 218 at index 2.
  if (first > second) {
    for (int i = 1; i < 7; ++i) values[1 + i] = static_cast<unsigned char>(((7 - i) * first + i * second) / 7);
  } else {
    // Endpoints 100 and 200 give 120, 140, 160 and 180 at indices 2 to 5.
    for (int i = 1; i < 5; ++i) values[1 + i] = static_cast<unsigned char>(((5 - i) * first + i * second) / 5);
    values[6] = 0;
    values[7] = 255;
  }
  // Sixteen 3-bit indices, least significant first, in the six bytes after
  // the endpoints.
  std::uint64_t indices = 0;
  for (int b = 0; b < 6; ++b) indices |= std::uint64_t(block[2 + b]) << (8 * b);
  // An index may straddle two bytes, as texel 5's does at bits 15 to 17, hence the single 64-bit
  // word.
  for (unsigned i = 0; i < TEXELS; ++i) alphas[i] = values[(indices >> (3 * i)) & 7];
}

unsigned char normalBlue(unsigned char red, unsigned char green) {
  const double x = red / 127.5 - 1, y = green / 127.5 - 1;
  // Red and green too long for a unit vector are clamped to z = 0: both at 255 give blue 128.
  const double z = std::sqrt(std::max(0.0, 1 - x * x - y * y));
  return static_cast<unsigned char>(std::lround((z + 1) * 127.5));
}

void rebuildNormalBlue(unsigned char* rgba, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, rgba += 4) rgba[2] = normalBlue(rgba[0], rgba[1]);
}

// `blocks` must hold a whole block for each partial one at the right and bottom edges.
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
      // At width 5 the second block gives one column.
      const unsigned columns = std::min(side, width - bx);
      for (unsigned row = 0; row < side && by + row < height; ++row) {
        std::memcpy(level.texels.data() + (std::size_t(by + row) * width + bx) * 4,
                    decoded + row * side * 4, columns * 4);
      }
    }
  }
}

