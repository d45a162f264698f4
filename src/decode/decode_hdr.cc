// Radiance HDR files decoded by the tool: RGBE texels of linear light, shown as an image viewer shows them.
#include "decode/decode_hdr.h"

#include <cmath>
#include <vector>

#include "format/byte_view.h"
#include "image/linear_light.h"

namespace {

// The sRGB value of every mantissa at every exponent, worked out once: the
// same bytes as each channel's own ldexp and encoding, without them.
struct ShownRgbe {
  unsigned char value[256][256];  // [exponent][mantissa]
  ShownRgbe() {
    for (int e = 0; e < 256; ++e) {
      for (int m = 0; m < 256; ++m) value[e][m] = e == 0 ? 0 : srgbOfLinear(std::ldexp(m, e - 136));
    }
  }
};

}  // namespace

OwnDecode decodeHdr(const unsigned char* bytes, std::size_t size, const HdrHeader& header,
                    UninitializedBytes& texels, LevelView& view, DecodedRows* rows) {
  const unsigned width = static_cast<unsigned>(header.width);
  const unsigned height = static_cast<unsigned>(header.height);
  static const ShownRgbe SHOWN;
  // A scanline's RGBE bytes, decoded here and then shown.
  std::vector<unsigned char> rgbe(std::size_t(width) * 4);
  return decodeRowsInto(width, height, rgbOrRgba(false), texels, view, rows,
                        [&](unsigned char* into, DecodedRows* told) {
    const ByteView file{bytes, size};
    std::size_t at = header.scanlinesAt;
    for (unsigned line = 0; line < height; ++line) {
      if (!decodeHdrScanline(file, at, header.width, rgbe.data())) return false;
      const unsigned y = header.bottomFirst ? height - 1 - line : line;
      unsigned char* out = into + std::size_t(y) * width * 3;
      for (unsigned x = 0; x < width; ++x, out += 3) {
        const unsigned char* texel = rgbe.data() + 4 * std::size_t(x);
        const unsigned char* shown = SHOWN.value[texel[3]];
        for (int c = 0; c < 3; ++c) out[c] = shown[texel[c]];
      }
      if (told != nullptr && !header.bottomFirst) told->rowsDecoded(line + 1);
    }
    return true;
  });
}
