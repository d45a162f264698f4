// Tests of the mipmap filter: area weights at every size, alpha weighting, and whole chains.
#include "image/mipmaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "reference_filters.h"
#include "test_images.h"

namespace {

using Texels = std::vector<unsigned char>;

Texels filtered(const Texels& source, unsigned width, unsigned height,
                unsigned targetWidth, unsigned targetHeight,
                MipFilter filter = MipFilter::Stored) {
  Texels target(std::size_t(targetWidth) * targetHeight * 4, 0xEE);
  filterLevel(source.data(), width, height, target.data(), targetWidth,
              targetHeight, filter);
  return target;
}

// The tool's chain built from `top`.
MipChain chainOf(const Texels& top, unsigned width, unsigned height) {
  MipChain chain(1);
  chain[0].width = width;
  chain[0].height = height;
  chain[0].texels.assign(top.begin(), top.end());
  EXPECT_TRUE(buildMipChain(chain));
  return chain;
}

}  // namespace

TEST(MipmapsTest, EachTexelAveragesTheTexelsItCovers) {
  const struct {
    const char* what;
    unsigned width, height, targetWidth, targetHeight;
    Texels source, expected;
  } cases[] = {
      {"2x2 box", 2, 2, 1, 1,
       {10, 20, 30, 255, 30, 40, 50, 255, 50, 60, 70, 255, 70, 80, 90, 255},
       {40, 50, 60, 255}},
      {"3 texels into 1, none dropped", 3, 1, 1, 1,
       {0, 0, 0, 255, 30, 60, 90, 255, 90, 120, 150, 255},
       {40, 60, 80, 255}},
      {"5 texels into 2: the last takes the dropped one", 5, 1, 2, 1,
       {0, 0, 0, 255, 50, 0, 0, 255, 100, 0, 0, 255, 150, 0, 0, 255, 200, 0, 0, 255},
       {25, 0, 0, 255, 150, 0, 0, 255}},
      {"5x3 into 2x1: a 3x3 corner", 5, 3, 2, 1,
       {0, 0, 0, 255, 0, 0, 0, 255, 9, 0, 0, 255, 9, 0, 0, 255, 9, 0, 0, 255,
        0, 0, 0, 255, 0, 0, 0, 255, 9, 0, 0, 255, 9, 0, 0, 255, 9, 0, 0, 255,
        0, 0, 0, 255, 0, 0, 0, 255, 9, 0, 0, 255, 9, 0, 0, 255, 0, 0, 0, 255},
       {0, 0, 0, 255, 8, 0, 0, 255}},
      {"3x3 into 1x1", 3, 3, 1, 1,
       {9, 0, 0, 255, 9, 0, 0, 255, 9, 0, 0, 255,
        9, 0, 0, 255, 0, 0, 0, 255, 9, 0, 0, 255,
        9, 0, 0, 255, 9, 0, 0, 255, 0, 0, 0, 255},
       {7, 0, 0, 255}},
      {"a column of 1 stays 1 wide", 1, 2, 1, 1,
       {0, 100, 0, 255, 0, 200, 0, 255}, {0, 150, 0, 255}},
      {"transparent colour does not bleed", 2, 1, 1, 1,
       {255, 0, 0, 0, 0, 255, 0, 255}, {0, 255, 0, 128}},
      {"colour weighted by alpha", 2, 1, 1, 1,
       {200, 0, 0, 64, 0, 0, 200, 192}, {50, 0, 150, 128}},
      {"transparent throughout keeps the plain colour", 2, 2, 1, 1,
       {100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0, 100, 100, 100, 0},
       {50, 50, 50, 0}},
      {"unequal alphas in one box", 2, 2, 1, 1,
       {240, 0, 0, 255, 0, 0, 0, 51, 0, 120, 0, 102, 0, 0, 60, 0},
       {150, 30, 0, 102}},
      {"5x4 into 2x2: the odd column joins full boxes", 5, 4, 2, 2,
       {0, 0, 0, 255, 0, 0, 0, 255, 30, 0, 0, 255, 30, 0, 0, 255, 60, 0, 0, 255,
        0, 0, 0, 255, 0, 0, 0, 255, 30, 0, 0, 255, 30, 0, 0, 255, 60, 0, 0, 255,
        0, 4, 0, 255, 0, 4, 0, 255, 0, 0, 6, 255, 0, 0, 6, 255, 0, 0, 6, 255,
        0, 4, 0, 255, 0, 4, 0, 255, 0, 0, 6, 255, 0, 0, 6, 255, 0, 0, 6, 255},
       {0, 0, 0, 255, 40, 0, 0, 255, 0, 4, 0, 255, 0, 0, 6, 255}},
      {"1x1 copies", 1, 1, 1, 1, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(filtered(c.source, c.width, c.height, c.targetWidth, c.targetHeight),
              c.expected)
        << c.what;
  }
}

TEST(MipmapsTest, TheSmallestLevelIsTheMeanOfTheTop) {
  for (const unsigned size : {64u, 75u}) {
    const unsigned width = size, height = size * 2 / 3;
    Texels top(std::size_t(width) * height * 4);
    double alphaSum = 0;
    double weighted[3] = {0, 0, 0};
    for (std::size_t i = 0; i < top.size(); i += 4) {
      const std::size_t n = i / 4;
      top[i] = static_cast<unsigned char>(n * 7 % 256);
      top[i + 1] = static_cast<unsigned char>(n * 13 % 200);
      top[i + 2] = static_cast<unsigned char>(255 - n % 97);
      top[i + 3] = static_cast<unsigned char>(128 + n * 31 % 128);
      alphaSum += top[i + 3];
      for (int c = 0; c < 3; ++c) weighted[c] += double(top[i + c]) * top[i + 3];
    }
    const MipChain chain = chainOf(top, width, height);
    ASSERT_GE(chain.size(), 2u) << "size " << size;
    for (std::size_t level = 1; level < chain.size(); ++level) {
      EXPECT_EQ(chain[level].width, std::max(1u, chain[level - 1].width / 2)) << "size " << size;
      EXPECT_EQ(chain[level].height, std::max(1u, chain[level - 1].height / 2)) << "size " << size;
      EXPECT_EQ(chain[level].texels.size(), std::size_t(chain[level].width) * chain[level].height * 4)
          << "size " << size;
    }
    ASSERT_EQ(chain.back().width * chain.back().height, 1u) << "size " << size;
    const Texels last = texelsOf(chain.back());
    // At odd sizes the levels weigh texels unevenly, so the mean is close
    // rather than exact there.
    const double tolerance = size % 2 == 0 ? 1.0 : 3.0;
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(last[c], weighted[c] / alphaSum, tolerance)
          << "size " << size << ", channel " << c;
    }
    EXPECT_NEAR(last[3], alphaSum / (top.size() / 4), tolerance) << "size " << size;
  }
}

namespace {

// The level below `source` by the published method, in doubles: along a
// side that halves, a sinc of the target's rate, sin(pi d / 2) / (pi d / 2)
// at each source texel's distance d from the target's centre, in a Kaiser
// window I0(4 sqrt(1 - (d / 6)^2)) / I0(4), normalised; the plain mean of
// the covered texels along an odd side and where the kernel would reach
// past the edge; each channel held to the range of the covered texels and
// one more either side; colour in linear light for colour textures,
// weighted by alpha and held to the visible texels' range.
Texels referenceLevel(const Texels& source, unsigned width, unsigned height, bool linearLight) {
  const unsigned targetWidth = std::max(1u, width / 2), targetHeight = std::max(1u, height / 2);
  const double pi = std::acos(-1.0);
  auto weightsOf = [&](unsigned t, unsigned size, unsigned targetSize) {
    std::vector<double> weights(size, 0.0);
    const Span span = spanOf(t, size, targetSize);
    const int centre = 2 * int(t);
    if (size != 2 * targetSize || centre < 5 || centre + 6 >= int(size)) {
      for (unsigned i = 0; i < span.count; ++i) weights[span.first + i] = 1.0 / span.count;
      return weights;
    }
    double sum = 0;
    for (int i = centre - 5; i <= centre + 6; ++i) {
      const double d = std::abs(i - (centre + 0.5)), x = pi * d / 2;
      weights[i] = std::sin(x) / x * std::cyl_bessel_i(0.0, 4 * std::sqrt(1 - d * d / 36)) / std::cyl_bessel_i(0.0, 4.0);
      sum += weights[i];
    }
    for (double& w : weights) w /= sum;
    return weights;
  };
  auto value = [&](const unsigned char* texel, int c) {
    return c < 3 && linearLight ? srgbToLinear(texel[c]) : double(texel[c]);
  };
  Texels target(std::size_t(targetWidth) * targetHeight * 4);
  for (unsigned ty = 0; ty < targetHeight; ++ty) {
    const std::vector<double> down = weightsOf(ty, height, targetHeight);
    const Span rows = spanOf(ty, height, targetHeight);
    for (unsigned tx = 0; tx < targetWidth; ++tx) {
      const std::vector<double> across = weightsOf(tx, width, targetWidth);
      const Span columns = spanOf(tx, width, targetWidth);
      double sum[4] = {0, 0, 0, 0}, weighted[3] = {0, 0, 0};
      double low[4] = {1e9, 1e9, 1e9, 1e9}, high[4] = {-1e9, -1e9, -1e9, -1e9};
      double visibleLow[3] = {1e9, 1e9, 1e9}, visibleHigh[3] = {-1e9, -1e9, -1e9};
      for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
          const unsigned char* texel = &source[(std::size_t(y) * width + x) * 4];
          const double w = down[y] * across[x];
          for (int c = 0; c < 4; ++c) sum[c] += w * value(texel, c);
          for (int c = 0; c < 3; ++c) weighted[c] += w * texel[3] * value(texel, c);
          const bool near = y + 1 >= rows.first && y <= rows.first + rows.count &&
                            x + 1 >= columns.first && x <= columns.first + columns.count;
          for (int c = 0; near && c < 4; ++c) {
            low[c] = std::min(low[c], value(texel, c));
            high[c] = std::max(high[c], value(texel, c));
            if (c < 3 && texel[3] > 0) {
              visibleLow[c] = std::min(visibleLow[c], value(texel, c));
              visibleHigh[c] = std::max(visibleHigh[c], value(texel, c));
            }
          }
        }
      }
      unsigned char* out = &target[(std::size_t(ty) * targetWidth + tx) * 4];
      const bool visible = sum[3] >= 0.5 && visibleLow[0] <= visibleHigh[0];
      for (int c = 0; c < 3; ++c) {
        const double v = visible ? std::clamp(weighted[c] / sum[3], visibleLow[c], visibleHigh[c])
                                 : std::clamp(sum[c], low[c], high[c]);
        out[c] = static_cast<unsigned char>(std::lround(linearLight ? linearToSrgb(v) : v));
      }
      out[3] = static_cast<unsigned char>(std::lround(std::clamp(sum[3], low[3], high[3])));
    }
  }
  return target;
}

// The largest difference of any channel of two levels.
int largestDifference(const Texels& a, const Texels& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
  return most;
}

}  // namespace

TEST(MipmapsTest, EachLevelIsTheWindowedSincOfTheLevelAbove) {
  // A photograph-like image, opaque and with alpha of every kind, at even
  // sides, an odd one and a side too short for the kernel.
  Texels withAlpha = photoTexels(48, 40);
  for (std::size_t i = 0; i < withAlpha.size(); i += 4) {
    const std::size_t n = i / 4;
    withAlpha[i + 3] = static_cast<unsigned char>(n % 48 < 12 ? 0 : n % 48 < 20 ? n * 37 % 256 : 255);
  }
  const struct {
    const char* what;
    unsigned width, height;
    Texels source;
  } cases[] = {
      {"photograph", 64, 64, photoTexels(64, 64)},
      {"odd width", 37, 32, photoTexels(37, 32)},
      {"short side", 64, 6, photoTexels(64, 6)},
      {"alpha", 48, 40, withAlpha},
  };
  for (const auto& c : cases) {
    for (const MipFilter filter : {MipFilter::Stored, MipFilter::LinearLight}) {
      const bool linear = filter == MipFilter::LinearLight;
      const Texels tool = filtered(c.source, c.width, c.height, std::max(1u, c.width / 2),
                                   std::max(1u, c.height / 2), filter);
      EXPECT_LE(largestDifference(tool, referenceLevel(c.source, c.width, c.height, linear)), 1)
          << c.what << (linear ? ", linear light" : ", stored");
    }
  }
}

TEST(MipmapsTest, KeepsDetailTheBoxLosesWithoutRinging) {
  // Stripes six texels a period, whose box average keeps cos(pi / 6), 0.87,
  // of their swing; the windowed sinc keeps 0.95 of it. The swing is
  // measured on the target's stripes, three texels a period, away from the
  // boxes at the edges.
  const unsigned side = 72;
  const double pi = std::acos(-1.0);
  Texels stripes(side * side * 4, 255);
  for (unsigned i = 0; i < side * side; ++i) {
    stripes[4 * i] = static_cast<unsigned char>(std::lround(128 + 100 * std::sin(pi * (i % side + 0.5) / 3)));
  }
  const Texels level = filtered(stripes, side, side, side / 2, side / 2);
  double along = 0, across = 0;
  for (unsigned x = 3; x < side / 2 - 3; ++x) {
    const double phase = 2 * pi * (x + 0.5) / 3, v = level[(16 * side / 2 + x) * 4] - 128.0;
    along += v * std::sin(phase);
    across += v * std::cos(phase);
  }
  const double swing = 2 * std::hypot(along, across) / (side / 2 - 6);
  EXPECT_GT(swing, 92.0);  // 94.7 here, where the box gives 86.6
  // A step edge, a bright square on a dark ground, in every filter: each
  // channel of each texel within the range of the texels it covers and one
  // more either side, where a sinc alone overshoots both ways.
  Texels square(side * side * 4);
  for (unsigned y = 0; y < side; ++y) {
    for (unsigned x = 0; x < side; ++x) {
      const bool inside = x >= 21 && x < 43 && y >= 13 && y < 50;
      unsigned char* texel = &square[(y * side + x) * 4];
      texel[0] = inside ? 240 : 10;
      texel[1] = inside ? 200 : 60;
      texel[2] = inside ? 30 : 250;
      texel[3] = inside ? 255 : 100;
    }
  }
  for (const MipFilter filter : {MipFilter::Stored, MipFilter::LinearLight, MipFilter::UnitVectors}) {
    const Texels below = filtered(square, side, side, side / 2, side / 2, filter);
    for (unsigned y = 0; y < side / 2; ++y) {
      for (unsigned x = 0; x < side / 2; ++x) {
        for (int c = 0; c < 4; ++c) {
          int least = 255, most = 0;
          for (unsigned sy = std::max(1u, 2 * y) - 1; sy <= std::min(side - 1, 2 * y + 2); ++sy) {
            for (unsigned sx = std::max(1u, 2 * x) - 1; sx <= std::min(side - 1, 2 * x + 2); ++sx) {
              least = std::min<int>(least, square[(sy * side + sx) * 4 + c]);
              most = std::max<int>(most, square[(sy * side + sx) * 4 + c]);
            }
          }
          const int v = below[(y * side / 2 + x) * 4 + c];
          // Vectors are made unit length again after the range.
          if (filter != MipFilter::UnitVectors || c == 3) {
            ASSERT_TRUE(v >= least && v <= most) << "filter " << int(filter) << " at " << x << "," << y
                                                 << " channel " << c << ": " << v;
          }
        }
      }
    }
  }
}

TEST(MipmapsTest, RowsFilteredInBandsAreTheLevelFilteredWhole) {
  // Odd and even sides, so that bands meet the edge texels of odd sizes.
  for (const auto& size : std::vector<std::pair<unsigned, unsigned>>{{9, 7}, {16, 16}, {33, 5}, {2, 9}}) {
    const unsigned width = size.first, height = size.second;
    Texels source(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(i * 37 % 251);
    const unsigned targetWidth = std::max(1u, width / 2), targetHeight = std::max(1u, height / 2);
    const Texels whole = filtered(source, width, height, targetWidth, targetHeight);
    Texels banded(whole.size(), 0);
    for (unsigned first = 0; first < targetHeight; first += 2) {
      filterRows(source.data(), width, height, banded.data(), targetWidth, targetHeight, first,
                 std::min(first + 2, targetHeight));
    }
    EXPECT_EQ(banded, whole) << width << "x" << height;
  }
  // A chain large enough for its levels to be filtered in bands.
  RgbaImage top;
  top.width = 2047;
  top.height = 1029;
  top.texels.resize(std::size_t(top.width) * top.height * 4);
  for (std::size_t i = 0; i < top.texels.size(); ++i) top.texels[i] = static_cast<unsigned char>(i * 131 % 253);
  MipChain one{top}, many{top};
  ASSERT_TRUE(buildMipChain(one, 1));
  ASSERT_TRUE(buildMipChain(many, 5));
  ASSERT_EQ(many.size(), one.size());
  for (std::size_t level = 0; level < one.size(); ++level) {
    EXPECT_EQ(many[level].texels, one[level].texels) << "level " << level;
  }
}

TEST(MipFilterTest, ColourIsAveragedInLinearLight) {
  // Each case a source and its level below, worked out by hand with the
  // sRGB curve: light(188) = 0.5029, light(255) = 1, light(0) = 0.
  const struct {
    const char* what;
    unsigned width, height;
    Texels source, expected;
  } cases[] = {
      // A red and blue checker sends half of each light: (188, 0, 188), not (128, 0, 128).
      {"checker", 2, 2, {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255},
       {188, 0, 188, 255}},
      // Half black, half white: half the light is 188.
      {"black and white", 2, 1, {0, 0, 0, 255, 255, 255, 255, 255}, {188, 188, 188, 255}},
      // Transparent texels send no light: the visible white alone, alpha plain.
      {"half transparent", 2, 2, {255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0},
       {255, 255, 255, 128}},
      // Transparent throughout: the plain average of the light.
      {"all transparent", 2, 1, {0, 0, 0, 0, 255, 255, 255, 0}, {188, 188, 188, 0}},
      // An odd side: the last texel also takes the dropped one, a third each.
      {"three wide", 3, 1, {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255},
       {std::uint8_t(std::lround(linearToSrgb(2.0 / 3))), std::uint8_t(std::lround(linearToSrgb(2.0 / 3))),
        std::uint8_t(std::lround(linearToSrgb(2.0 / 3))), 255}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(filtered(c.source, c.width, c.height, 1, 1, MipFilter::LinearLight), c.expected)
        << c.what;
  }
}

TEST(MipFilterTest, NormalMapsKeepUnitVectors) {
  // Slopes of plus and minus 45 degrees, (+-0.707, 0, 0.707) as
  // (218 or 37, 128, 218): their plain average is (128, 128, 218), a
  // normal of length 0.71; the unit vector is (0, 0, 1).
  const Texels slopes = {218, 128, 218, 255, 37, 128, 218, 255, 37, 128, 218, 255, 218, 128, 218, 255};
  EXPECT_EQ(filtered(slopes, 2, 2, 1, 1, MipFilter::UnitVectors), (Texels{128, 128, 255, 255}));
  // Opposite vectors, c and 255 - c in every channel, sum to nothing: the
  // box faces straight out.
  const Texels opposite = {255, 0, 0, 255, 0, 255, 255, 255};
  EXPECT_EQ(filtered(opposite, 2, 1, 1, 1, MipFilter::UnitVectors), (Texels{128, 128, 255, 255}));
  // A plane tilted 30 degrees stays the unit vector it is, (0.5, 0, 0.866)
  // as (191, 128, 238), and alpha is averaged plainly.
  const Texels tilted = {191, 128, 238, 0, 191, 128, 238, 255};
  EXPECT_EQ(filtered(tilted, 2, 1, 1, 1, MipFilter::UnitVectors), (Texels{191, 128, 238, 128}));
}
