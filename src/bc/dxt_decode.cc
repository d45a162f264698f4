// DXT blocks decoded to texels exactly as graphics hardware decodes them.
#include "bc/dxt_decode.h"

#include <algorithm>
#include <cstring>

#include <squish.h>

#include "format/dds_format.h"

void decompressDxtLevel(const unsigned char* blocks, unsigned width, unsigned height,
                        DxtFormat format, RgbaImage& level) {
  const int flags = format == DxtFormat::Dxt1   ? squish::kDxt1
                    : format == DxtFormat::Dxt3 ? squish::kDxt3
                                                : squish::kDxt5;
  const std::size_t blockBytes =
      format == DxtFormat::Dxt1 ? dds::DXT1_BLOCK_BYTES : dds::DXT35_BLOCK_BYTES;
  level.width = width;
  level.height = height;
  level.texels.resize(std::size_t(width) * height * 4);
  const unsigned side = dds::BLOCK_SIDE;
  unsigned char decoded[dds::BLOCK_SIDE * dds::BLOCK_SIDE * 4];
  for (unsigned by = 0; by < height; by += side) {
    for (unsigned bx = 0; bx < width; bx += side, blocks += blockBytes) {
      // libsquish widens endpoints by bit replication, as hardware does.
      squish::Decompress(decoded, blocks, flags);
      const unsigned columns = std::min(side, width - bx);
      for (unsigned row = 0; row < side && by + row < height; ++row) {
        std::memcpy(level.texels.data() + (std::size_t(by + row) * width + bx) * 4,
                    decoded + row * side * 4, columns * 4);
      }
    }
  }
}
