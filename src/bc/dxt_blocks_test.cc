// Tests of the block encoders' use: the cut-out rule of DXT1, four-colour DXT3 and DXT5, partial blocks.
#include "bc/dxt_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <squish.h>

#include "bc/colour_block.h"
#include "image/coverage.h"
#include "dxt_levels.h"
#include "reference_encoder.h"
#include "test_images.h"

namespace {

RgbaImage imageOf(unsigned width, unsigned height, std::vector<unsigned char> texels) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.texels.assign(texels.begin(), texels.end());
  return image;
}

int squishFlags(DxtFormat format) {
  return format == DxtFormat::Dxt1 ? squish::kDxt1
         : format == DxtFormat::Dxt3 ? squish::kDxt3 : squish::kDxt5;
}

// Compresses `image` and decodes it again with libsquish's decoder.
RgbaImage roundTrip(const RgbaImage& image, DxtFormat format, std::vector<unsigned char>& blocks) {
  blocks.assign(dxtLevelSize(image.width, image.height, format), 0);
  compressDxtLevel(image, format, blocks.data());
  RgbaImage decoded = imageOf(image.width, image.height,
                              std::vector<unsigned char>(image.texels.size()));
  squish::DecompressImage(decoded.texels.data(), int(image.width), int(image.height),
                          blocks.data(), squishFlags(format));
  return decoded;
}

// Texels with every alpha from 0 to 255 and colours that change at random.
std::vector<unsigned char> mixedTexels(unsigned width, unsigned height) {
  std::vector<unsigned char> texels(std::size_t(width) * height * 4);
  unsigned state = 12345;
  for (std::size_t i = 0; i < texels.size(); ++i) {
    state = state * 1103515245 + 12345;
    texels[i] = static_cast<unsigned char>(state >> 16);
  }
  return texels;
}

// A 16x16 disc of alpha 255 on alpha 0, and a ramp of alpha across 16x16.
RgbaImage binaryDisc() {
  RgbaImage level = imageOf(16, 16, std::vector<unsigned char>(16 * 16 * 4, 90));
  for (unsigned i = 0; i < 256; ++i) {
    const int dx = int(i % 16) - 8, dy = int(i / 16) - 8;
    level.texels[i * 4 + 3] = dx * dx + dy * dy < 25 ? 255 : 0;
  }
  return level;
}
RgbaImage alphaRamp() {
  RgbaImage level = imageOf(16, 16, std::vector<unsigned char>(16 * 16 * 4, 90));
  for (unsigned i = 0; i < 256; ++i) level.texels[i * 4 + 3] = static_cast<unsigned char>(i % 16 * 17);
  return level;
}

}  // namespace

TEST(DxtBlocksTest, Dxt1DecodesEveryTexelBelowHalfAlphaTransparentAndTheRestOpaque) {
  for (const unsigned size : {16u, 13u}) {
    const RgbaImage image = imageOf(size, size, mixedTexels(size, size));
    std::vector<unsigned char> blocks;
    const RgbaImage decoded = roundTrip(image, DxtFormat::Dxt1, blocks);
    for (std::size_t i = 3; i < image.texels.size(); i += 4) {
      EXPECT_EQ(decoded.texels[i], image.texels[i] < 128 ? 0 : 255)
          << size << "x" << size << ", texel " << i / 4 << " alpha " << int(image.texels[i]);
    }
  }
}

TEST(DxtBlocksTest, Dxt3AndDxt5ColourBlocksUseTheFourColourModeOnly) {
  // Random blocks, flat ones, and blocks whose colours round to one 5:6:5 value.
  std::vector<unsigned char> texels = mixedTexels(16, 16);
  for (std::size_t i = 0; i < 16 * 4 * 4; i += 4) {
    texels[i] = texels[i + 1] = texels[i + 2] = 0;
  }
  for (std::size_t i = 16 * 4 * 4; i < 16 * 4 * 8; i += 4) {
    texels[i] = static_cast<unsigned char>(200 + i % 3);
    texels[i + 1] = 100;
    texels[i + 2] = 7;
  }
  const RgbaImage image = imageOf(16, 16, texels);
  for (const DxtFormat format : {DxtFormat::Dxt3, DxtFormat::Dxt5}) {
    std::vector<unsigned char> blocks;
    roundTrip(image, format, blocks);
    for (std::size_t at = 8; at < blocks.size(); at += 16) {
      const unsigned colour0 = blocks[at] | blocks[at + 1] << 8;
      const unsigned colour1 = blocks[at + 2] | blocks[at + 3] << 8;
      bool usesIndexThree = false;
      for (int i = 0; i < 4; ++i) {
        for (int texel = 0; texel < 4; ++texel) {
          usesIndexThree |= (blocks[at + 4 + i] >> (2 * texel) & 3) == 3;
        }
      }
      // With colour0 < colour1 a decoder is in three-colour mode: index 2
      // is the midpoint and index 3 black. Equal endpoints make every index
      // but 3 the one colour.
      EXPECT_TRUE(colour0 > colour1 || (colour0 == colour1 && !usesIndexThree))
          << "format " << int(format) << ", block " << at / 16;
    }
  }
}

TEST(DxtBlocksTest, PartialBlocksHoldTheTexelsInside) {
  for (const DxtFormat format : {DxtFormat::Dxt1, DxtFormat::Dxt3, DxtFormat::Dxt5}) {
    for (const auto& size : {std::pair<unsigned, unsigned>{1, 1}, {5, 3}, {1, 7}, {33, 17}}) {
      ImageLevel source;
      source.width = size.first;
      source.height = size.second;
      source.rgba = photoTexels(size.first, size.second);
      for (std::size_t i = 3; i < source.rgba.size(); i += 4) source.rgba[i] = 255;
      std::vector<unsigned char> blocks;
      const RgbaImage decoded =
          roundTrip(imageOf(source.width, source.height, source.rgba), format, blocks);
      ImageLevel result = source;
      result.rgba = texelsOf(decoded);
      EXPECT_GT(psnr(source, result, true), 30.0)
          << "format " << int(format) << ", " << size.first << "x" << size.second;
    }
  }
}

TEST(DxtBlocksTest, WhichTexturesAreCutOuts) {
  const RgbaImage binaryTop = binaryDisc(), smoothTop = alphaRamp();
  const std::vector<LevelView> binary{viewOf(binaryTop)}, smooth{viewOf(smoothTop)};
  EXPECT_TRUE(isCutOut(binary, DxtFormat::Dxt1));
  EXPECT_TRUE(isCutOut(smooth, DxtFormat::Dxt1));
  EXPECT_TRUE(isCutOut(binary, DxtFormat::Dxt3));
  EXPECT_TRUE(isCutOut(binary, DxtFormat::Dxt5));
  EXPECT_FALSE(isCutOut(smooth, DxtFormat::Dxt5));
  EXPECT_FALSE(isCutOut(smooth, DxtFormat::Dxt3));
}

TEST(DxtBlocksTest, Dxt5BlocksOfACutOutKeepEachTexelsSideOfTheTest) {
  // Alphas just either side of the reference, as coverage scaling leaves
  // them, among others far from it: the fence's levels hold such blocks.
  RgbaImage level = imageOf(64, 64, std::vector<unsigned char>(64 * 64 * 4, 0));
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

TEST(DxtBlocksTest, Dxt5AlphaOfExtremesAndAMiddleBandTakesTheSixValueMode) {
  // Alpha 0 and 255 beside alphas 120 to 135: stb's eight values between
  // the extremes lie 36 apart, six between 120 and 135 with 0 and 255 of
  // their own come within a step of 3.
  std::vector<unsigned char> texels(16 * 4, 200);
  for (int i = 0; i < 16; ++i) texels[i * 4 + 3] = static_cast<unsigned char>(i == 0 ? 0 : i == 1 ? 255 : 118 + i);
  const RgbaImage block = imageOf(4, 4, texels);
  std::vector<unsigned char> blocks;
  const RgbaImage decoded = roundTrip(block, DxtFormat::Dxt5, blocks);
  int worst = 0;
  for (int i = 0; i < 16; ++i) {
    worst = std::max(worst, std::abs(int(decoded.texels[i * 4 + 3]) - int(texels[i * 4 + 3])));
  }
  EXPECT_LE(worst, 2);
}

TEST(DxtBlocksTest, Dxt3AndDxt5FitTheColoursThatShowAndOtherwiseEncodeEveryTexelsColour) {
  // Visible texels of two colours beside transparent ones of wild colours:
  // the two that show must come back within 565's steps.
  std::vector<unsigned char> texels(16 * 4);
  unsigned state = 99;
  for (int i = 0; i < 16; ++i) {
    unsigned char* texel = &texels[i * 4];
    if (i % 3 == 0) {
      state = state * 1103515245 + 12345;
      texel[0] = static_cast<unsigned char>(state >> 16);
      texel[1] = static_cast<unsigned char>(state >> 8);
      texel[2] = static_cast<unsigned char>(state >> 24);
      texel[3] = 0;
    } else {
      const bool first = i % 2 == 0;
      texel[0] = first ? 200 : 120;
      texel[1] = first ? 60 : 100;
      texel[2] = first ? 40 : 80;
      texel[3] = first ? 255 : 180;
    }
  }
  for (const DxtFormat format : {DxtFormat::Dxt3, DxtFormat::Dxt5}) {
    std::vector<unsigned char> blocks;
    const RgbaImage decoded = roundTrip(imageOf(4, 4, texels), format, blocks);
    int worst = 0;
    for (int i = 0; i < 16; ++i) {
      if (texels[i * 4 + 3] == 0) continue;
      for (int c = 0; c < 3; ++c) {
        worst = std::max(worst, std::abs(int(decoded.texels[i * 4 + c]) - int(texels[i * 4 + c])));
      }
    }
    EXPECT_LE(worst, 6) << "format " << int(format);
  }
  // Blocks without a fully transparent texel, opaque or of smooth alpha,
  // have the colour half encodeColourBlock makes of all their texels, and
  // DXT5 the alpha half of stb's DXT5 block where that is close.
  std::vector<unsigned char> smooth = mixedTexels(64, 64);
  for (std::size_t i = 3; i < smooth.size(); i += 4) smooth[i] = static_cast<unsigned char>(smooth[i] | 1);
  const RgbaImage image = imageOf(64, 64, smooth);
  for (const DxtFormat format : {DxtFormat::Dxt3, DxtFormat::Dxt5}) {
    std::vector<unsigned char> blocks(dxtLevelSize(64, 64, format));
    compressDxtLevel(image, format, blocks.data());
    for (unsigned b = 0; b < 256; ++b) {
      unsigned char block[16 * 4];
      for (unsigned row = 0; row < 4; ++row) {
        std::memcpy(block + row * 16, &smooth[((b / 16 * 4 + row) * 64 + b % 16 * 4) * 4], 16);
      }
      unsigned char expected[8];
      encodeColourBlock(block, false, expected);
      EXPECT_EQ(std::memcmp(expected, &blocks[b * 16 + 8], 8), 0) << "format " << int(format) << ", block " << b;
    }
  }
}
