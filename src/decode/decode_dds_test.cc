// Tests of the tool's DDS decode: every face of a cube with its chain, exact DXT endpoints, and DXT inputs converted again without drift.
#include "decode/decode_dds.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bc/dxt_decode.h"
#include "dds/encode_texture.h"
#include "dds_writer.h"
#include "format/dds_format.h"

namespace {

const unsigned char* asBytes(const std::string& bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

// The colour of each texel of `level`, as one value, when all are the same.
bool allTexelsAre(const RgbaImage& level, std::vector<unsigned> rgba) {
  for (std::size_t i = 0; i < level.texels.size(); i += 4) {
    if (std::vector<unsigned>(level.texels.begin() + i, level.texels.begin() + i + 4) != rgba) {
      return false;
    }
  }
  return true;
}

unsigned widened5(unsigned v) { return v << 3 | v >> 2; }
unsigned widened6(unsigned v) { return v << 2 | v >> 4; }

}  // namespace

TEST(DecodeDdsTest, EachCubeFaceIsReadAfterTheWholeChainOfTheFaceBefore) {
  // 8x8 faces with four levels each: every face's top a colour of its own,
  // its lower levels another, so that a face read at the wrong place shows.
  std::vector<std::vector<ImageLevel>> texelFaces;
  std::vector<std::vector<std::string>> blockFaces;
  for (unsigned face = 0; face < 6; ++face) {
    std::vector<ImageLevel> chain;
    std::vector<std::string> blocks;
    for (unsigned side = 8, level = 0; side >= 1; side /= 2, ++level) {
      const unsigned char value = static_cast<unsigned char>(level == 0 ? 40 * face : 250);
      chain.push_back(solidLevel(side, side, value, 7, 255 - value));
      std::string levelBlocks;
      for (unsigned b = 0; b < (side + 3) / 4 * ((side + 3) / 4); ++b) {
        levelBlocks += level == 0 ? solidDxt1Block(5 * face, 7, 31 - 5 * face) : solidDxt1Block(31, 63, 31);
      }
      blocks.push_back(levelBlocks);
    }
    texelFaces.push_back(chain);
    blockFaces.push_back(blocks);
  }
  const struct {
    const char* what;
    std::string file;
  } cases[] = {{"A8R8G8B8", uncompressedDds(texelFaces)}, {"DXT1", blockDds("DXT1", 8, 8, blockFaces)}};
  for (const auto& c : cases) {
    std::vector<RgbaImage> faces;
    ASSERT_TRUE(decodeDds(asBytes(c.file), c.file.size(), faces)) << c.what;
    ASSERT_EQ(faces.size(), 6u) << c.what;
    for (unsigned face = 0; face < 6; ++face) {
      ASSERT_EQ(faces[face].width, 8u) << c.what;
      const std::vector<unsigned> expected =
          std::string(c.what) == "DXT1"
              ? std::vector<unsigned>{widened5(5 * face), widened6(7), widened5(31 - 5 * face), 255}
              : std::vector<unsigned>{40 * face, 7, 255 - 40 * face, 255};
      EXPECT_TRUE(allTexelsAre(faces[face], expected)) << c.what << ", face " << face;
    }
  }
}

TEST(DecodeDdsTest, DxtEndpointsWidenEvery5And6BitValueByRepeatingItsTopBits) {
  // Red and blue run through all 32 values, green through all 64.
  for (unsigned v = 0; v < 64; ++v) {
    const std::string block = solidDxt1Block(v % 32, v, 31 - v % 32);
    RgbaImage level;
    decompressDxtLevel(asBytes(block), 4, 4, DxtFormat::Dxt1, level);
    EXPECT_TRUE(allTexelsAre(level, {widened5(v % 32), widened6(v), widened5(31 - v % 32), 255}))
        << "5-bit " << v % 32 << ", 6-bit " << v << " decode as " << int(level.texels[0]) << ","
        << int(level.texels[1]) << "," << int(level.texels[2]);
  }
}

TEST(DecodeDdsTest, ADxt1InputConvertedToDxt1AgainKeepsItsTexels) {
  // 6-bit green 40 is 162; a decode that widens it otherwise moves it a
  // step at each conversion.
  std::string blocks;
  for (int b = 0; b < 4; ++b) blocks += solidDxt1Block(20, 40, 10);
  const std::string file = blockDds("DXT1", 8, 8, {{blocks}});
  std::vector<RgbaImage> faces;
  ASSERT_TRUE(decodeDds(asBytes(file), file.size(), faces));
  ASSERT_TRUE(allTexelsAre(faces[0], {widened5(20), 162, widened5(10), 255}));
  FileBytes dds;
  ASSERT_EQ(encodeTexture({viewOf(faces[0])}, false, DxtFormat::Dxt1, dds), Encoded::Done);
  RgbaImage again;
  decompressDxtLevel(dds.data() + dds::FILE_HEADER_SIZE, 8, 8, DxtFormat::Dxt1, again);
  EXPECT_EQ(again.texels, faces[0].texels);
}
