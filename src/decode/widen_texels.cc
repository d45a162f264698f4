// Uncompressed texels of any channel masks widened to 8-bit RGBA.
#include "decode/widen_texels.h"

#include <cstdint>

namespace {

// A channel's bits scaled to 0..255, rounded; `absent` where there is no mask.
struct Channel {
  unsigned shift = 0;
  std::uint64_t max = 0;

  // A zero mask must return before the loop, which would find no set bit to stop at; max then
  // stays 0, which marks the channel as absent.
  explicit Channel(std::uint32_t mask) {
    if (mask == 0) return;
    while (((mask >> shift) & 1) == 0) ++shift;
    max = mask >> shift;
  }
  // Works in 64 bits because a 32-bit channel times 255 overflows 32. A 5-bit 16 becomes (16 * 255
  // + 15) / 31 = 132, and 31 becomes 255.
  unsigned char of(std::uint64_t texel, unsigned char absent) const {
    if (max == 0) return absent;
    const std::uint64_t value = (texel >> shift) & max;
    return static_cast<unsigned char>((value * 255 + max / 2) / max);
  }
};

}  // namespace

void widenTexels(const unsigned char* texels, std::size_t count, unsigned texelBytes,
                 const TexelMasks& masks, unsigned char* rgba) {
  const Channel red(masks.red), green(masks.green), blue(masks.blue), alpha(masks.alpha);
  // Tests only green and blue, so an alpha mask may still accompany a grey texel.
  const bool grey = masks.green == 0 && masks.blue == 0;
  for (std::size_t i = 0; i < count; ++i, texels += texelBytes, rgba += 4) {
    std::uint64_t texel = 0;
    for (unsigned b = 0; b < texelBytes; ++b) texel |= std::uint64_t(texels[b]) << (8 * b);
    const unsigned char r = red.of(texel, 0);
    rgba[0] = r;
    rgba[1] = grey ? r : green.of(texel, 0);
    rgba[2] = grey ? r : blue.of(texel, 0);
    rgba[3] = alpha.of(texel, 255);
  }
}
