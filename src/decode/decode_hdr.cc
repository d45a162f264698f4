// Radiance HDR files decoded by the tool: RGBE texels of linear light, shown as an image viewer shows them.
#include "decode/decode_hdr.h"

#include <cmath>
#include <vector>

#include "format/byte_view.h"
#include "image/linear_light.h"

bool decodeHdr(const unsigned char* bytes, std::size_t size, const HdrHeader& header,
               RgbaImage& image) {
  const ByteView view{bytes, size};
  image.width = static_cast<unsigned>(header.width);
  image.height = static_cast<unsigned>(header.height);
  image.texels.resize(std::size_t(image.width) * image.height * 4);
  std::size_t at = header.scanlinesAt;
  for (unsigned line = 0; line < image.height; ++line) {
    const unsigned y = header.bottomFirst ? image.height - 1 - line : line;
    unsigned char* row = image.texels.data() + std::size_t(y) * image.width * 4;
    // The RGBE bytes go where their texels will be, and are read in place.
    if (!decodeHdrScanline(view, at, header.width, row)) {
      image = RgbaImage();
      return false;
    }
    for (unsigned x = 0; x < image.width; ++x) {
      unsigned char* texel = row + 4 * x;
      const int exponent = texel[3];
      for (int c = 0; c < 3; ++c) {
        texel[c] = exponent == 0 ? 0 : srgbOfLinear(std::ldexp(texel[c], exponent - 136));
      }
      texel[3] = 255;
    }
  }
  return true;
}
