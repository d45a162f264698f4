// The PCX check: header fields and window, the RLE data for every plane of every row, and the palette at the end.
#include <cstdint>

#include "format/byte_view.h"
#include "check/image_check.h"

namespace {

const std::size_t HEADER_SIZE = 128;
const std::size_t PALETTE_SIZE = 769;  // a 0x0C marker and 256 RGB entries
const std::uint32_t MANUFACTURER = 0x0A;
const std::uint32_t RLE_ENCODING = 1;
const std::uint32_t PALETTE_MARKER = 0x0C;

}  // namespace

bool pcxIsWellFormed(const unsigned char* bytes, std::size_t size) {
  const ByteView view{bytes, size};
  std::uint32_t manufacturer = 0, version = 0, encoding = 0, bits = 0, xMin = 0, yMin = 0,
                xMax = 0, yMax = 0, planes = 0, lineBytes = 0;
  if (!view.has(0, HEADER_SIZE) || !view.u8(0, manufacturer) || !view.u8(1, version) ||
      !view.u8(2, encoding) || !view.u8(3, bits) || !view.le16(4, xMin) || !view.le16(6, yMin) ||
      !view.le16(8, xMax) || !view.le16(10, yMax) || !view.u8(65, planes) ||
      !view.le16(66, lineBytes)) {
    return false;
  }
  if (manufacturer != MANUFACTURER || encoding != RLE_ENCODING ||
      (version != 0 && version != 2 && version != 3 && version != 4 && version != 5)) {
    return false;
  }
  if (xMax < xMin || yMax < yMin) return false;  // the window
  const std::uint64_t width = xMax - xMin + 1, height = yMax - yMin + 1;
  if (width > MAX_TEXTURE_SIDE || height > MAX_TEXTURE_SIDE) return false;
  // The layouts DevIL decodes right: 8-bit with a palette, RGB or RGBA
  // planes, and 16 colours in four planes of one bit. It gives 1-bit
  // monochrome rows after the first wrong texels.
  const bool paletted = bits == 8 && planes == 1;
  if (!paletted && !(bits == 8 && (planes == 3 || planes == 4)) && !(bits == 1 && planes == 4)) {
    return false;
  }
  // Lines are padded to an even length; DevIL refuses longer padding of
  // 8-bit lines.
  if (lineBytes < (width * bits + 7) / 8 || lineBytes % 2 != 0 ||
      (bits == 8 && lineBytes > width + 1)) {
    return false;
  }

  std::size_t end = size;
  if (paletted) {
    if (size < HEADER_SIZE + PALETTE_SIZE || bytes[size - PALETTE_SIZE] != PALETTE_MARKER) {
      return false;
    }
    end = size - PALETTE_SIZE;
  }
  // Runs may cross from one plane's line into the next plane's, but DevIL
  // refuses one that crosses into the next row.
  const std::uint64_t rowBytes = std::uint64_t(planes) * lineBytes;
  std::size_t at = HEADER_SIZE;
  for (std::uint64_t row = 0; row < height; ++row) {
    std::uint64_t left = rowBytes;
    while (left > 0) {
      if (at >= end) return false;
      const unsigned byte = bytes[at++];
      std::uint64_t count = 1;
      if ((byte & 0xC0) == 0xC0) {
        count = byte & 0x3F;
        if (at >= end) return false;
        ++at;
      }
      if (count > left) return false;
      left -= count;
    }
  }
  return true;
}
