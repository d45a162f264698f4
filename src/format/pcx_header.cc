// The PCX header: the fields that decide the layout, and the run-length code of its data; the PCX check: header fields and window, the RLE data for every plane of every row, and the palette at the end.
#include "format/pcx_header.h"

#include <cstdint>

#include "format/byte_view.h"
#include "format/texture_side.h"

namespace {

const std::uint32_t MANUFACTURER = 0x0A;
const std::uint32_t RLE_ENCODING = 1;

}  // namespace

// Bits, planes and line bytes are read straight into `header`, so they may have changed when this
// returns false; width and height are set only on success.
bool readPcxHeader(const ByteView& view, PcxHeader& header) {
  std::uint32_t manufacturer = 0, version = 0, encoding = 0, xMin = 0, yMin = 0, xMax = 0,
                yMax = 0;
  if (!view.has(0, PCX_HEADER_SIZE) || !view.u8(0, manufacturer) || !view.u8(1, version) ||
      !view.u8(2, encoding) || !view.u8(3, header.bits) || !view.le16(4, xMin) ||
      !view.le16(6, yMin) || !view.le16(8, xMax) || !view.le16(10, yMax) ||
      !view.u8(65, header.planes) || !view.le16(66, header.lineBytes)) {
    return false;
  }
  if (manufacturer != MANUFACTURER || encoding != RLE_ENCODING ||
      (version != 0 && version != 2 && version != 3 && version != 4 && version != 5)) {
    return false;
  }
  // Tested before the subtraction, which is unsigned and would wrap.
  if (xMax < xMin || yMax < yMin) return false;
  // Both corners lie inside the window: 0 to 639 is 640 texels, and equal corners give 1.
  header.width = xMax - xMin + 1;
  header.height = yMax - yMin + 1;
  return true;
}

bool checkPcx(const unsigned char* bytes, std::size_t size, PcxHeader& header) {
  const ByteView view{bytes, size};
  if (!readPcxHeader(view, header) || !sidesFit(header.width, header.height)) return false;
  // The layouts DevIL decodes right: 8-bit with a palette, RGB or RGBA
  // planes, and 16 colours in four planes of one bit; and 1-bit monochrome,
  // which the tool decodes itself (DevIL gives wrong texels after the first).
  const std::uint32_t bits = header.bits, planes = header.planes;
  const bool paletted = bits == 8 && planes == 1;
  if (!paletted && !(bits == 8 && (planes == 3 || planes == 4)) &&
      !(bits == 1 && (planes == 1 || planes == 4))) {
    return false;
  }
  // The format pads lines to an even length, but ImageMagick writes odd
  // widths unpadded, which readers take as well; DevIL refuses longer
  // padding of 8-bit lines.
  const std::uint64_t lineBytes = header.lineBytes;
  if (lineBytes < (header.width * bits + 7) / 8 || (bits == 8 && lineBytes > header.width + 1)) {
    return false;
  }

  std::size_t end = size;
  if (paletted) {
    if (size < PCX_HEADER_SIZE + PCX_END_PALETTE_SIZE ||
        bytes[size - PCX_END_PALETTE_SIZE] != PCX_END_PALETTE_MARKER) {
      return false;
    }
    end = size - PCX_END_PALETTE_SIZE;
  }
  // Runs may cross from one plane's line into the next plane's, but DevIL
  // refuses one that crosses into the next row.
  std::size_t at = PCX_HEADER_SIZE;
  for (std::uint64_t row = 0; row < header.height; ++row) {
    std::uint64_t left = header.rowBytes();
    while (left > 0) {
      if (at >= end) return false;
      const unsigned byte = bytes[at++];
      std::uint64_t count = 1;
      if ((byte & PCX_RUN_FLAGS) == PCX_RUN_FLAGS) {
        count = byte & PCX_RUN_COUNT;
        if (at >= end) return false;
        ++at;
      }
      if (count > left) return false;
      left -= count;
    }
  }
  return true;
}
