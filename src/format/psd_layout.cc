// The layout of a PSD file's merged image: header fields, the sections before the image data, and its raw or PackBits rows; the PSD check: header and sections, and a merged image whose raw or PackBits rows of every channel lie within the file.
#include "format/psd_layout.h"

#include <cstdint>
#include <cstring>

#include "format/byte_view.h"
#include "format/texture_side.h"

namespace {

const std::size_t HEADER_SIZE = 26;
const std::uint32_t VERSION = 1;
const std::uint32_t MOST_CHANNELS = 56;

// Moves `at` past a section of a 4-byte length and that many bytes.
bool skipSection(const ByteView& view, std::size_t& at, std::uint32_t& length) {
  if (!view.be32(at, length) || !view.has(at + 4, length)) return false;
  at += 4 + std::size_t(length);
  return true;
}

}  // namespace

bool readPsdLayout(const ByteView& view, PsdLayout& layout) {
  std::uint32_t version = 0;
  if (!view.has(0, HEADER_SIZE) || std::memcmp(view.bytes, "8BPS", 4) != 0 ||
      !view.be16(4, version) || !view.be16(12, layout.channels) ||
      !view.be32(14, layout.height) || !view.be32(18, layout.width) ||
      !view.be16(22, layout.depth) || !view.be16(24, layout.mode)) {
    return false;
  }
  if (version != VERSION || layout.channels == 0 || layout.channels > MOST_CHANNELS ||
      !sidesFit(layout.width, layout.height) || (layout.depth != 8 && layout.depth != 16) ||
      (layout.mode != PSD_GREY && layout.mode != PSD_INDEXED && layout.mode != PSD_RGB &&
       layout.mode != PSD_CMYK) ||
      layout.channels < layout.colourChannels() ||
      (layout.mode == PSD_INDEXED && layout.depth != 8)) {
    return false;
  }
  std::size_t at = HEADER_SIZE;
  std::uint32_t length = 0;
  // The colour mode data: an indexed file's palette, nothing the others need.
  layout.paletteAt = at + 4;
  if (!skipSection(view, at, length) ||
      (layout.mode == PSD_INDEXED && length != PSD_PALETTE_BYTES)) {
    return false;
  }
  if (!skipSection(view, at, length)) return false;
  // The layer and mask section opens with the layer section, whose count
  // says how the merged image's transparency is stored.
  const std::size_t layersAt = at;
  if (!skipSection(view, at, length)) return false;
  std::uint32_t layerLength = 0, count = 0;
  if (length >= 6 && view.be32(layersAt + 4, layerLength) && layerLength >= 2 &&
      view.be16(layersAt + 8, count)) {
    layout.mergedTransparency = (count & 0x8000) != 0;
    layout.layered = count != 0 && !layout.mergedTransparency;
  }
  if (!view.be16(at, layout.compression) ||
      (layout.compression != PSD_RAW && layout.compression != PSD_RLE)) {
    return false;
  }
  layout.dataAt = at + 2;
  return true;
}

bool unpackPsdRow(const unsigned char* packed, std::size_t packedBytes, std::size_t rowBytes,
                  unsigned char* out) {
  std::size_t at = 0, filled = 0;
  while (at < packedBytes) {
    const unsigned header = packed[at++];
    if (header < 128) {  // header + 1 bytes as they are
      const std::size_t count = header + 1;
      if (count > packedBytes - at || count > rowBytes - filled) return false;
      if (out != nullptr) std::memcpy(out + filled, packed + at, count);
      at += count;
      filled += count;
    } else if (header > 128) {  // the next byte 257 - header times
      const std::size_t count = 257 - header;
      if (at >= packedBytes || count > rowBytes - filled) return false;
      if (out != nullptr) std::memset(out + filled, packed[at], count);
      ++at;
      filled += count;
    }  // 128 does nothing
  }
  return filled == rowBytes;
}

bool checkPsd(const unsigned char* bytes, std::size_t size, PsdLayout& layout) {
  const ByteView view{bytes, size};
  if (!readPsdLayout(view, layout)) return false;
  const std::uint64_t rows = std::uint64_t(layout.channels) * layout.height;
  if (layout.compression == PSD_RAW) {
    return view.has(layout.dataAt, rows * layout.rowBytes());
  }
  // A 2-byte length for every row of every channel, then the rows.
  if (!view.has(layout.dataAt, rows * 2)) return false;
  std::size_t at = layout.dataAt + rows * 2;
  for (std::uint64_t row = 0; row < rows; ++row) {
    std::uint32_t packed = 0;
    if (!view.be16(layout.dataAt + row * 2, packed) || !view.has(at, packed) ||
        !unpackPsdRow(bytes + at, packed, layout.rowBytes(), nullptr)) {
      return false;
    }
    at += packed;
  }
  return true;
}
