// IEEE half floats, as DDS, TIFF, OpenEXR and BC6H blocks store them.
#include "format/half_float.h"

#include <cmath>

// Widens small floats by scaling the mantissa as an integer with ldexp. floatOfHalf strips the
// sign bit first and puts it back by negation, so 0x8000 gives -0.
float smallFloatValue(std::uint32_t bits, unsigned mantissaBits) {
  const std::uint32_t mantissa = bits & ((1u << mantissaBits) - 1);
  const int exponent = static_cast<int>(bits >> mantissaBits) & 0x1F;
  if (exponent == 0x1F) return mantissa == 0 ? INFINITY : NAN;
  if (exponent == 0) return std::ldexp(float(mantissa), -14 - int(mantissaBits));
  // The half 0x3C00 has exponent 15 and mantissa 0: 1024 * 2^(15 - 15 - 10) = 1.
  return std::ldexp(float(mantissa | 1u << mantissaBits), exponent - 15 - int(mantissaBits));
}

float floatOfHalf(std::uint16_t half) {
  const float magnitude = smallFloatValue(half & 0x7FFFu, 10);
  return (half & 0x8000u) != 0 ? -magnitude : magnitude;
}
