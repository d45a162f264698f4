// The OpenEXR check, through tinyexr: one part of scanlines or of tiles of one level, a compression tinyexr reads, channels it makes RGBA of, and no more samples than the stored bytes can make.
#include <cstdint>
#include <cstring>

#include "check/image_check.h"
#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/exr_header.h"
#include "format/texture_side.h"

namespace {

// Tiles far larger than any texture: a tile may be larger than the image.
const int MOST_TILE_SIDE = 1 << 16;

bool hasChannel(const EXRHeader& header, const char* name) {
  for (int c = 0; c < header.num_channels; ++c) {
    if (std::strcmp(header.channels[c].name, name) == 0) return true;
  }
  return false;
}

// tinyexr rebuilds a tiled file's offsets where one of them is 0 or
// negative, walking the chunks by the lengths they give with no bound: the
// table must hold every tile's offset, each within the file.
bool tileOffsetsHold(const unsigned char* bytes, std::size_t size, const EXRHeader& header,
                     std::uint64_t width, std::uint64_t height) {
  const std::uint64_t across = (width + header.tile_size_x - 1) / header.tile_size_x;
  const std::uint64_t down = (height + header.tile_size_y - 1) / header.tile_size_y;
  const std::uint64_t tableAt = 8 + std::uint64_t(header.header_len);  // after the magic and version
  if (tableAt > size || (size - tableAt) / 8 < across * down) return false;
  const ByteView view{bytes, size};
  for (std::uint64_t tile = 0; tile < across * down; ++tile) {
    std::uint64_t offset = 0;
    if (!view.le64(tableAt + tile * 8, offset) || offset == 0 || offset >= size) return false;  // also every negative one
  }
  return true;
}

bool headerFits(const unsigned char* bytes, const EXRHeader& header, std::size_t size,
                ExrLayout& layout) {
  const std::int64_t width = std::int64_t(header.data_window.max_x) - header.data_window.min_x + 1;
  const std::int64_t height = std::int64_t(header.data_window.max_y) - header.data_window.min_y + 1;
  if (width < 1 || height < 1 || !sidesFit(std::uint64_t(width), std::uint64_t(height))) return false;
  layout.width = static_cast<unsigned>(width);
  layout.height = static_cast<unsigned>(height);
  const int compression = header.compression_type;
  if (compression != TINYEXR_COMPRESSIONTYPE_NONE && compression != TINYEXR_COMPRESSIONTYPE_RLE &&
      compression != TINYEXR_COMPRESSIONTYPE_ZIPS && compression != TINYEXR_COMPRESSIONTYPE_ZIP &&
      compression != TINYEXR_COMPRESSIONTYPE_PIZ) {
    return false;
  }
  if (header.tiled && header.tile_level_mode != TINYEXR_TILE_ONE_LEVEL) return false;
  // tinyexr divides by the tile's sides, and asserts where a side and the
  // image's overflow an int together.
  if (header.tiled && (header.tile_size_x < 1 || header.tile_size_y < 1 ||
                       header.tile_size_x > MOST_TILE_SIDE || header.tile_size_y > MOST_TILE_SIDE ||
                       !tileOffsetsHold(bytes, size, header, std::uint64_t(width), std::uint64_t(height)))) {
    return false;
  }
  // Grey of one channel, or RGB with or without A, each sample of every texel.
  if (header.num_channels < 1 || header.num_channels > 16) return false;
  layout.grey = header.num_channels == 1;
  std::uint64_t sampleBytes = 0;
  for (int c = 0; c < header.num_channels; ++c) {
    const EXRChannelInfo& channel = header.channels[c];
    if (channel.x_sampling != 1 || channel.y_sampling != 1) return false;
    // tinyexr asserts on any other type when it makes room for the samples.
    if (channel.pixel_type != TINYEXR_PIXELTYPE_UINT && channel.pixel_type != TINYEXR_PIXELTYPE_HALF &&
        channel.pixel_type != TINYEXR_PIXELTYPE_FLOAT) {
      return false;
    }
    sampleBytes += channel.pixel_type == TINYEXR_PIXELTYPE_HALF ? 2 : 4;
  }
  if (header.num_channels > 1 &&
      !(hasChannel(header, "R") && hasChannel(header, "G") && hasChannel(header, "B"))) {
    return false;
  }
  return declaredFits(std::uint64_t(width) * std::uint64_t(height) * sampleBytes, size,
                      EXR_MOST_EXPANSION);
}

}  // namespace

bool checkExr(const unsigned char* bytes, std::size_t size, ExrLayout& layout) {
  const ExrHeader header(bytes, size);
  return header.parsed() && headerFits(bytes, header.get(), size, layout);
}
