// An OpenEXR file's header as tinyexr parses it, held while it is read and freed with its holder; the OpenEXR check through tinyexr: one part of scanlines or of tiles of one level, a compression tinyexr reads, channels it makes RGBA of, and no more samples than the stored bytes can make.
#include "format/exr_header.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/exr_layout.h"
#include "format/texture_side.h"

namespace {

// The bytes of the magic number and the version, before the attributes.
const std::size_t ATTRIBUTES_AT = 8;

// tinyexr asserts, which ends the process, on two kinds of header it could
// refuse: a "tiles" attribute of other than 9 bytes, and a "type" other
// than "scanlineimage" or "tiledimage" as the tiles make it (deep data,
// another word, tiles that disagree). Walks the attributes, each name and
// type ended by a zero byte and its value the length it gives, up to the
// zero byte that ends the header, and returns false for those headers and
// for one cut short.
bool parsesSafely(const unsigned char* bytes, std::size_t size, bool tiledVersion) {
  const ByteView view{bytes, size};
  std::size_t at = ATTRIBUTES_AT;
  bool tiles = false;
  std::string type;
  for (;;) {
    if (at >= size) return false;
    if (bytes[at] == 0) break;
    const char* name = reinterpret_cast<const char*>(bytes + at);
    const std::size_t nameLength = strnlen(name, size - at);
    if (nameLength == size - at) return false;
    at += nameLength + 1;
    const std::size_t typeLength = strnlen(reinterpret_cast<const char*>(bytes + at), size - at);
    if (typeLength == size - at) return false;
    at += typeLength + 1;
    std::uint32_t length = 0;
    if (!view.le32(at, length)) return false;
    at += 4;
    if (size - at < length) return false;
    const std::string attribute(name, nameLength);
    if (attribute == "tiles" && tiledVersion) {
      if (length != 9) return false;
      tiles = true;
    } else if (attribute == "type") {
      const char* value = reinterpret_cast<const char*>(bytes + at);
      type.assign(value, strnlen(value, length));
    }
    at += length;
  }
  return type.empty() || type == (tiles ? "tiledimage" : "scanlineimage");
}

}  // namespace

ExrHeader::ExrHeader(const unsigned char* bytes, std::size_t size) {
  InitEXRHeader(&header_);
  EXRVersion version;
  if (ParseEXRVersionFromMemory(&version, bytes, size) != TINYEXR_SUCCESS || version.multipart ||
      version.non_image) {
    return;
  }
  if (!parsesSafely(bytes, size, version.tiled)) return;
  const char* error = nullptr;
  try {
    parsed_ = ParseEXRHeaderFromMemory(&header_, &version, bytes, size, &error) == TINYEXR_SUCCESS;
  } catch (const std::exception&) {
    // tinyexr's checked vector reads throw where it misreads a file.
    parsed_ = false;
  }
  if (error != nullptr) FreeEXRErrorMessage(error);
}

// A failed parse may have allocated channels already; an initialised header holds nothing.
ExrHeader::~ExrHeader() { FreeEXRHeader(&header_); }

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
