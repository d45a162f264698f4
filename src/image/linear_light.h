// sRGB-encoded 8-bit values and the light they stand for, both ways, by table: exact and the same on every system.
#ifndef VSC2DDS_IMAGE_LINEAR_LIGHT_H_
#define VSC2DDS_IMAGE_LINEAR_LIGHT_H_

#include <cstdint>

// Full light (encoded 255) on the scale of linearLightOf.
const std::uint32_t LINEAR_ONE = 1u << 24;

// Returns the light an sRGB-encoded value stands for, from 0 to LINEAR_ONE:
// the sRGB curve's decoding, rounded.
std::uint32_t linearLightOf(unsigned char encoded);

// Returns the sRGB-encoded value nearest to `light` (0 to LINEAR_ONE, and
// 255 above): the curve's encoding, rounded. srgbOf(linearLightOf(v)) is v.
unsigned char srgbOf(std::uint32_t light);
// Puts srgbOf of each of the `count` lights at `light` into `encoded`.
void srgbOfEach(const std::uint32_t* light, unsigned count, unsigned char* encoded);

// Returns the sRGB-encoded value nearest to `light` on a scale where 1.0 is
// full light, as an image viewer shows linear light: above 1.0 clamped to
// 255, below 0 and NaN to 0. The light is rounded to the scale of
// linearLightOf first, so that every system gives the same value.
unsigned char srgbOfLinear(double light);

#endif  // VSC2DDS_IMAGE_LINEAR_LIGHT_H_
