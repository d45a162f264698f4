// Tests of the sRGB tables: the curve's values, and every encoded value back as itself.
#include "image/linear_light.h"

#include <cmath>

#include <gtest/gtest.h>

#include "test_images.h"

TEST(LinearLightTest, TheTablesHoldTheSrgbCurve) {
  for (unsigned v = 0; v < 256; ++v) {
    const unsigned char encoded = static_cast<unsigned char>(v);
    // Within a unit of the table's scale of the curve, worked out here in doubles.
    EXPECT_NEAR(double(linearLightOf(encoded)), srgbToLinear(v) * LINEAR_ONE, 1.0) << v;
    EXPECT_EQ(srgbOf(linearLightOf(encoded)), encoded) << v;
  }
  // Between two values the nearer one, as the curve rounds.
  for (unsigned v = 0; v < 255; ++v) {
    const double middle = srgbToLinear(v + 0.5) * LINEAR_ONE;
    EXPECT_EQ(srgbOf(static_cast<std::uint32_t>(middle - 2)), v) << v;
    EXPECT_EQ(srgbOf(static_cast<std::uint32_t>(middle + 2)), v + 1) << v;
  }
  EXPECT_EQ(srgbOf(LINEAR_ONE + 1000), 255);
}
