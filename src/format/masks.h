// Channel masks of uncompressed texels, as DDS and BMP files give them.
#ifndef VSC2DDS_FORMAT_MASKS_H_
#define VSC2DDS_FORMAT_MASKS_H_

#include <cstdint>
#include <initializer_list>

// The masks of red (or grey), green, blue and alpha in a texel's bits.
struct TexelMasks {
  std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
};

// Returns true when every mask is one run of set bits, or none, within
// `bitCount` bits, and no two of them share a bit.
inline bool masksAreSound(const TexelMasks& masks, std::uint32_t bitCount) {
  std::uint32_t seen = 0;
  for (std::uint32_t mask : {masks.red, masks.green, masks.blue, masks.alpha}) {
    if (bitCount < 32 && (mask >> bitCount) != 0) return false;
    if ((seen & mask) != 0) return false;
    seen |= mask;
    if (mask == 0) continue;
    while ((mask & 1) == 0) mask >>= 1;
    if ((mask & (mask + 1)) != 0) return false;
  }
  return true;
}

#endif  // VSC2DDS_FORMAT_MASKS_H_
