// Tests of the sRGB tables: the curve's values, and every encoded value back as itself.
#include "image/linear_light.h"

#include <cmath>

#include <gtest/gtest.h>

#include "reference_filters.h"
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

// Every light, not only those near the rounding points: the encoding never
// falls and rises a value at a time, so with the points above pinned to
// within 2 of the curve's, every light encodes to its nearest value.
TEST(LinearLightTest, EveryLightEncodesOnAStaircase) {
  unsigned previous = 0;
  for (std::uint32_t light = 0; light <= LINEAR_ONE + 4096; ++light) {
    const unsigned encoded = srgbOf(light);
    ASSERT_TRUE(encoded == previous || encoded == previous + 1) << light;
    previous = encoded;
  }
  EXPECT_EQ(previous, 255u);
}
