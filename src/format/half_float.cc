// IEEE half floats, as DDS, TIFF, OpenEXR and BC6H blocks store them.
#include "format/half_float.h"

#include <cmath>
#include <cstring>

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
  // A float holds every half: the fields move over, the exponent rebiased
  // from 15 to 127 and the mantissa widened by 13 bits, without the calls
  // smallFloatValue makes (a texel's every channel comes through here).
  const std::uint32_t sign = std::uint32_t(half & 0x8000u) << 16;
  const std::uint32_t exponent = std::uint32_t(half >> 10) & 0x1Fu, mantissa = half & 0x3FFu;
  if (exponent == 0) {
    // Zero and subnormals: the mantissa times 2^-24, exactly.
    const float magnitude = float(mantissa) * (1.0f / 16777216.0f);
    return sign != 0 ? -magnitude : magnitude;
  }
  const std::uint32_t bits =
      sign | (exponent == 0x1F ? 0xFFu : exponent + 112) << 23 | mantissa << 13;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
