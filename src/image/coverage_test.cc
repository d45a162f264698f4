// Tests of the chains of cut-outs: each level keeps the top level's alpha-test coverage, and every other texture keeps the plain box chain.

#include "image/coverage.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "reference_encoder.h"
#include "image/mipmaps.h"

namespace {

// A `size` x `size` level: a disc of radius `radius` in the middle, of
// alpha `inside`, on a ground of alpha `outside`; the colour varies.
RgbaImage disc(unsigned size, double radius, unsigned char inside, unsigned char outside) {
  RgbaImage level;
  level.width = level.height = size;
  for (unsigned y = 0; y < size; ++y) {
    for (unsigned x = 0; x < size; ++x) {
      const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
      const bool in = dx * dx + dy * dy < radius * radius;
      level.texels.insert(level.texels.end(),
                          {static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4), 90,
                           in ? inside : outside});
    }
  }
  return level;
}

// Smooth alpha: a ramp from 0 to 255 across the level.
RgbaImage ramp(unsigned size) {
  RgbaImage level = disc(size, 0, 0, 0);
  for (std::size_t i = 0; i < level.texels.size() / 4; ++i) {
    level.texels[i * 4 + 3] = static_cast<unsigned char>(i % size * 255 / (size - 1));
  }
  return level;
}

MipChain plainChain(const RgbaImage& top) {
  MipChain chain{top};
  EXPECT_TRUE(buildMipChain(chain));
  return chain;
}

// Every level within 0.02 of the top level's coverage, or within one
// texel's share where the level is too small for that.
void expectCoverageKept(const MipChain& chain, const std::string& what) {
  const double top = alphaCoverage(viewOf(chain.front()));
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const double texels = double(chain[i].width) * chain[i].height;
    EXPECT_LE(std::fabs(alphaCoverage(viewOf(chain[i])) - top), std::fmax(0.02, 1.0 / texels))
        << what << ", level " << i << " of " << chain[i].width << "x" << chain[i].height;
  }
}

}  // namespace

TEST(CoverageTest, CutOutsKeepTheirCoverageAtEveryLevel) {
  // Thin discs lose coverage under the box filter, thick ones gain it.
  for (const double radius : {3.0, 11.0, 20.0, 40.0}) {
    for (const DxtFormat format : {DxtFormat::Dxt1, DxtFormat::Dxt5}) {
      std::vector<MipChain> faces{{disc(128, radius, 255, 0)}};
      ASSERT_TRUE(buildMipChains(faces, format));
      ASSERT_EQ(faces[0].size(), 8u);
      expectCoverageKept(faces[0], "radius " + std::to_string(radius));
    }
  }
  // At DXT1 a smooth alpha is tested too: the blocks keep one bit of it.
  std::vector<MipChain> faces{{ramp(64)}};
  ASSERT_TRUE(buildMipChains(faces, DxtFormat::Dxt1));
  expectCoverageKept(faces[0], "ramp at DXT1");
}

TEST(CoverageTest, OtherTexturesKeepThePlainChainExactly) {
  const struct {
    const char* name;
    RgbaImage top;
    DxtFormat format;
  } cases[] = {
      {"smooth alpha at DXT5", ramp(64), DxtFormat::Dxt5},
      {"smooth alpha at DXT3", ramp(64), DxtFormat::Dxt3},
      {"opaque at DXT1", disc(64, 20, 255, 255), DxtFormat::Dxt1},
      {"opaque at DXT5", disc(64, 20, 255, 255), DxtFormat::Dxt5},
  };
  for (const auto& c : cases) {
    std::vector<MipChain> faces{{c.top}};
    ASSERT_TRUE(buildMipChains(faces, c.format)) << c.name;
    const MipChain plain = plainChain(c.top);
    ASSERT_EQ(faces[0].size(), plain.size()) << c.name;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(faces[0][i].texels, plain[i].texels) << c.name << ", level " << i;
    }
  }
}

TEST(CoverageTest, EachCubeFaceKeepsItsOwnCoverage) {
  std::vector<MipChain> faces;
  for (const double radius : {2.0, 6.0, 10.0, 14.0, 18.0, 30.0}) faces.push_back({disc(64, radius, 255, 0)});
  const std::vector<MipChain> tops = faces;
  ASSERT_TRUE(buildMipChains(faces, DxtFormat::Dxt5));
  for (std::size_t face = 0; face < faces.size(); ++face) {
    EXPECT_EQ(faces[face][0].texels, tops[face][0].texels) << "face " << face;
    expectCoverageKept(faces[face], "face " + std::to_string(face));
  }
}

TEST(CoverageTest, TexelsAtTheThresholdPassInDitherOrderSpreadOverTheLevel) {
  // Every texel of one alpha, and half of them to pass: each 8x8 cell lets
  // through exactly half, where scan order would pass the top half whole.
  RgbaImage level = disc(64, 0, 100, 100);
  keepAlphaCoverage(level, 0.5);
  for (unsigned cy = 0; cy < 8; ++cy) {
    for (unsigned cx = 0; cx < 8; ++cx) {
      unsigned shown = 0;
      for (unsigned y = cy * 8; y < cy * 8 + 8; ++y) {
        for (unsigned x = cx * 8; x < cx * 8 + 8; ++x) {
          const unsigned char alpha = level.texels[(y * 64 + x) * 4 + 3];
          ASSERT_TRUE(alpha == ALPHA_TEST_REFERENCE || alpha == ALPHA_TEST_REFERENCE - 1);
          shown += alpha == ALPHA_TEST_REFERENCE;
        }
      }
      EXPECT_EQ(shown, 32u) << "cell " << cx << "," << cy;
    }
  }
  // A share that splits a dither rank passes the first of that rank.
  RgbaImage odd = disc(64, 0, 100, 100);
  keepAlphaCoverage(odd, 1001.0 / 4096);
  unsigned shown = 0;
  for (std::size_t i = 3; i < odd.texels.size(); i += 4) shown += odd.texels[i] >= ALPHA_TEST_REFERENCE;
  EXPECT_EQ(shown, 1001u);
}
