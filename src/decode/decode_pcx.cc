// PCX files decoded by the tool where DevIL would misread them: 1-bit monochrome.
#include "decode/decode_pcx.h"

#include <vector>

#include "format/pcx_header.h"

namespace {

bool isMonochrome(const PcxHeader& header) { return header.bits == 1 && header.planes == 1; }

}  // namespace

bool pcxNeedsOwnDecode(const PcxHeader& header) { return isMonochrome(header); }

bool decodePcx(const unsigned char* bytes, const PcxHeader& header, RgbaImage& image) {
  image = RgbaImage();
  if (!isMonochrome(header)) return false;
  image.width = static_cast<unsigned>(header.width);
  image.height = static_cast<unsigned>(header.height);
  image.texels.resize(std::size_t(header.width) * header.height * 4);
  // The check has proven that the runs fill every line exactly.
  std::vector<unsigned char> line(header.lineBytes);
  std::size_t at = PCX_HEADER_SIZE;
  unsigned char* out = image.texels.data();
  for (std::uint64_t y = 0; y < header.height; ++y) {
    for (std::size_t filled = 0; filled < line.size();) {
      const unsigned byte = bytes[at++];
      std::size_t count = 1;
      unsigned char value = static_cast<unsigned char>(byte);
      if ((byte & PCX_RUN_FLAGS) == PCX_RUN_FLAGS) {
        count = byte & PCX_RUN_COUNT;
        value = bytes[at++];
      }
      for (std::size_t i = 0; i < count; ++i) line[filled++] = value;
    }
    for (std::uint64_t x = 0; x < header.width; ++x, out += 4) {
      const unsigned char level = (line[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
      out[0] = out[1] = out[2] = level;
      out[3] = 255;
    }
  }
  return true;
}
