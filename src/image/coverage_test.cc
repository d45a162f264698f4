// Tests of the chains of cut-outs: each level keeps the top level's alpha-test coverage, and every other texture keeps the plain box chain.

#include "image/coverage.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <squish.h>

#include "dds/dds_header.h"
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

TEST(MipChainsTest, WhichTexturesAreCutOuts) {
  const RgbaImage binaryTop = disc(16, 5, 255, 0), smoothTop = ramp(16);
  const std::vector<LevelView> binary{viewOf(binaryTop)}, smooth{viewOf(smoothTop)};
  EXPECT_TRUE(isCutOut(binary, DxtFormat::Dxt1));
  EXPECT_TRUE(isCutOut(smooth, DxtFormat::Dxt1));
  EXPECT_TRUE(isCutOut(binary, DxtFormat::Dxt3));
  EXPECT_TRUE(isCutOut(binary, DxtFormat::Dxt5));
  EXPECT_FALSE(isCutOut(smooth, DxtFormat::Dxt5));
  EXPECT_FALSE(isCutOut(smooth, DxtFormat::Dxt3));
}

TEST(MipChainsTest, CutOutsKeepTheirCoverageAtEveryLevel) {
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

TEST(MipChainsTest, OtherTexturesKeepThePlainChainExactly) {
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

TEST(MipChainsTest, EachCubeFaceKeepsItsOwnCoverage) {
  std::vector<MipChain> faces;
  for (const double radius : {2.0, 6.0, 10.0, 14.0, 18.0, 30.0}) faces.push_back({disc(64, radius, 255, 0)});
  const std::vector<MipChain> tops = faces;
  ASSERT_TRUE(buildMipChains(faces, DxtFormat::Dxt5));
  for (std::size_t face = 0; face < faces.size(); ++face) {
    EXPECT_EQ(faces[face][0].texels, tops[face][0].texels) << "face " << face;
    expectCoverageKept(faces[face], "face " + std::to_string(face));
  }
}

TEST(MipChainsTest, Dxt5BlocksOfACutOutKeepEachTexelsSideOfTheTest) {
  // Alphas just either side of the reference, as coverage scaling leaves
  // them, among others far from it: the fence's levels hold such blocks.
  RgbaImage level = disc(64, 0, 0, 0);
  const unsigned char alphas[] = {127, 128, 64, 96, 127, 192, 128, 127, 0, 255, 126, 129};
  unsigned seed = 1;
  for (std::size_t i = 0; i < level.texels.size() / 4; ++i) {
    seed = seed * 1103515245 + 12345;
    level.texels[i * 4 + 3] = alphas[(seed >> 16) % 12];
  }
  std::vector<unsigned char> dds;
  ASSERT_TRUE(encodeDds({{level}}, DxtFormat::Dxt5, dds, true));
  std::vector<unsigned char> decoded(level.texels.size());
  squish::DecompressImage(decoded.data(), 64, 64, dds.data() + 128, squish::kDxt5);
  for (std::size_t i = 0; i < level.texels.size() / 4; ++i) {
    EXPECT_EQ(decoded[i * 4 + 3] >= 128, level.texels[i * 4 + 3] >= 128)
        << "texel " << i << ": alpha " << int(level.texels[i * 4 + 3]) << " decodes as "
        << int(decoded[i * 4 + 3]);
  }
}
