// PCX files decoded by the tool: 8-bit palettes, RGB and RGBA planes, and 1-bit monochrome.
#include "decode/decode_pcx.h"

#include <vector>

namespace {

bool isMonochrome(const PcxHeader& header) { return header.bits == 1 && header.planes == 1; }

}  // namespace

bool pcxNeedsOwnDecode(const PcxHeader& header) { return header.bits == 8 || isMonochrome(header); }

bool decodePcx(const unsigned char* bytes, std::size_t size, const PcxHeader& header,
               RgbaImage& image) {
  image = RgbaImage();
  if (!pcxNeedsOwnDecode(header)) return false;
  image.width = static_cast<unsigned>(header.width);
  image.height = static_cast<unsigned>(header.height);
  image.texels.resize(std::size_t(header.width) * header.height * 4);
  // The check has proven that the runs fill every row exactly, and that a
  // paletted file ends in its palette.
  const unsigned char* palette = bytes + size - PCX_END_PALETTE_SIZE + 1;
  const std::size_t lineBytes = header.lineBytes;
  std::vector<unsigned char> row(header.rowBytes());
  std::size_t at = PCX_HEADER_SIZE;
  unsigned char* out = image.texels.data();
  for (std::uint64_t y = 0; y < header.height; ++y) {
    for (std::size_t filled = 0; filled < row.size();) {
      const unsigned byte = bytes[at++];
      std::size_t count = 1;
      unsigned char value = static_cast<unsigned char>(byte);
      if ((byte & PCX_RUN_FLAGS) == PCX_RUN_FLAGS) {
        count = byte & PCX_RUN_COUNT;
        value = bytes[at++];
      }
      for (std::size_t i = 0; i < count; ++i) row[filled++] = value;
    }
    for (std::uint64_t x = 0; x < header.width; ++x, out += 4) {
      if (isMonochrome(header)) {
        out[0] = out[1] = out[2] = (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
        out[3] = 255;
      } else if (header.planes == 1) {
        const unsigned char* entry = palette + row[x] * 3;
        out[0] = entry[0];
        out[1] = entry[1];
        out[2] = entry[2];
        out[3] = 255;
      } else {  // a line of each channel in turn
        for (unsigned c = 0; c < 3; ++c) out[c] = row[c * lineBytes + x];
        out[3] = header.planes == 4 ? row[3 * lineBytes + x] : 255;
      }
    }
  }
  return true;
}
