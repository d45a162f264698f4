// Uncompressed texels wider than channel masks hold, 16-bit channels and the float forms, narrowed to 8-bit RGBA.
#include "decode/narrow_texels.h"

#include <cmath>
#include <cstring>

#include "format/half_float.h"
#include "image/linear_light.h"

namespace {

// Built byte by byte, so a texel may start at any address and reads the same on a host of either
// byte order.
std::uint32_t le16(const unsigned char* at) { return at[0] | std::uint32_t(at[1]) << 8; }
std::uint32_t le32(const unsigned char* at) {
  return at[0] | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
         std::uint32_t(at[3]) << 24;
}

// The bits are copied rather than the pointer cast, which would break the aliasing and alignment
// rules.
float floatOf(const unsigned char* at) {
  const std::uint32_t bits = le32(at);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Rounds to nearest: 128 gives 0, 129 gives 1 and 65535 gives 255. The largest product plus 32767
// still fits 32 bits.
unsigned char sixteenBitsToEight(std::uint32_t value) {
  return static_cast<unsigned char>((value * 255 + 32767) / 65535);
}

}  // namespace

// Both ends are settled before the cast, since converting a double out of the byte's range is
// undefined. 0.5 gives 128.
unsigned char eightBitAlpha(double alpha) {
  if (!(alpha > 0)) return 0;  // NaN too
  if (alpha >= 1) return 255;
  return static_cast<unsigned char>(std::floor(alpha * 255 + 0.5));
}


void narrowTexels(const unsigned char* stored, std::size_t count, DdsTexels texels,
                  unsigned char* rgba) {
  for (std::size_t i = 0; i < count; ++i, rgba += 4) {
    switch (texels) {
      case DdsTexels::Rgba16: {
        const unsigned char* texel = stored + 8 * i;
        for (int c = 0; c < 4; ++c) rgba[c] = sixteenBitsToEight(le16(texel + 2 * c));
        break;
      }
      case DdsTexels::Rgba16Float: {
        const unsigned char* texel = stored + 8 * i;
        for (int c = 0; c < 3; ++c) {
          rgba[c] = srgbOfLinear(floatOfHalf(static_cast<std::uint16_t>(le16(texel + 2 * c))));
        }
        // Alpha is not light, so it skips the sRGB curve the colours take.
        rgba[3] = eightBitAlpha(floatOfHalf(static_cast<std::uint16_t>(le16(texel + 6))));
        break;
      }
      case DdsTexels::Rgba32Float: {
        const unsigned char* texel = stored + 16 * i;
        for (int c = 0; c < 3; ++c) rgba[c] = srgbOfLinear(floatOf(texel + 4 * c));
        rgba[3] = eightBitAlpha(floatOf(texel + 12));
        break;
      }
      case DdsTexels::Rg11B10Float: {
        const std::uint32_t texel = le32(stored + 4 * i);
        rgba[0] = srgbOfLinear(smallFloatValue(texel & 0x7FF, 6));
        rgba[1] = srgbOfLinear(smallFloatValue(texel >> 11 & 0x7FF, 6));
        // Blue has the top 10 bits, one mantissa bit fewer than red and green; the unsigned shift
        // leaves nothing to mask.
        rgba[2] = srgbOfLinear(smallFloatValue(texel >> 22, 5));
        rgba[3] = 255;
        break;
      }
      case DdsTexels::Rgb9E5: {
        // Each mantissa times 2^(exponent - 15 - 9), with no implied bit.
        const std::uint32_t texel = le32(stored + 4 * i);
        // Made signed before the subtraction, which would wrap for small exponents. A stored 16
        // gives -8, so a mantissa of 256 is 1.0.
        const int exponent = static_cast<int>(texel >> 27) - 15 - 9;
        for (int c = 0; c < 3; ++c) {
          rgba[c] = srgbOfLinear(std::ldexp(double(texel >> (9 * c) & 0x1FF), exponent));
        }
        rgba[3] = 255;
        break;
      }
      // Leaves the texel's four bytes in rgba unwritten.
      case DdsTexels::Masks: break;  // widenTexels reads these
    }
  }
}
