// Tests of the half floats: every half's value, against the general small float.
#include "format/half_float.h"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

// The value of every half, its sign on the magnitude smallFloatValue gives:
// the same float, zeros and infinities with their signs, and NaN for NaN.
TEST(HalfFloatTest, EveryHalfIsItsSignedSmallFloat) {
  for (std::uint32_t half = 0; half <= 0xFFFFu; ++half) {
    const float magnitude = smallFloatValue(half & 0x7FFFu, 10);
    const float expected = (half & 0x8000u) != 0 ? -magnitude : magnitude;
    const float value = floatOfHalf(static_cast<std::uint16_t>(half));
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(value)) << "half " << half;
      continue;
    }
    std::uint32_t bits, expectedBits;
    std::memcpy(&bits, &value, 4);
    std::memcpy(&expectedBits, &expected, 4);
    ASSERT_EQ(bits, expectedBits) << "half " << half;
  }
}
