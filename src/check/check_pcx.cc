// The PCX check: header fields and window, the RLE data for every plane of every row, and the palette at the end.
#include <cstdint>

#include "check/image_check.h"
#include "format/byte_view.h"
#include "format/pcx_header.h"
#include "format/texture_side.h"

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
