// Tests of the BC7 decode against Pillow's: random blocks of every mode, each texel as Pillow gives it (tests/fixtures/bptc_reference.py).
#include "bc/bc7_decode.h"

#include <string>
#include <vector>

#include <IL/il.h>
#include <gtest/gtest.h>

#include "decode/load_image.h"
#include "image/level_view.h"
#include "scratch.h"

TEST(Bc7DecodeTest, RandomBlocksOfEveryModeGivePillowsTexels) {
  const std::string dds = readFileBytes(VSC2DDS_SOURCE_DIR "/tests/fixtures/bc7-random.dds");
  const std::string expected = readFileBytes(VSC2DDS_SOURCE_DIR "/tests/fixtures/bc7-random.rgba");
  ASSERT_EQ(expected.size(), 128u * 64 * 4);
  LoadedImage loaded;
  ASSERT_TRUE(loadCheckedBytes("random.dds", reinterpret_cast<const unsigned char*>(dds.data()),
                               dds.size(), 0, loaded));
  RgbaImage top;
  readRows(loaded.faces[0], 0, loaded.faces[0].height, top);
  ASSERT_EQ(top.width, 128u);
  ASSERT_EQ(top.height, 64u);
  // Block b holds mode b % 8: each block that differs is named with its mode.
  for (unsigned i = 0; i < top.texels.size(); i += 4) {
    const unsigned texel = i / 4, x = texel % 128, y = texel / 128;
    const unsigned block = (y / 4) * 32 + x / 4;
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(&top.texels[i]), 4), expected.substr(i, 4))
        << "texel " << x << "," << y << " of block " << block << ", mode " << block % 8;
  }
  // BC7 blocks are decoded, never kept: the output's blocks are DXT.
  EXPECT_TRUE(loaded.stored.faces.empty());
}

TEST(Bc7DecodeTest, ABlockOfNoModeIsTransparentBlack) {
  unsigned char block[16] = {};
  block[5] = 0xFF;
  unsigned char rgba[64];
  for (unsigned char& v : rgba) v = 0x55;
  decodeBc7Block(block, rgba);
  for (unsigned i = 0; i < 64; ++i) EXPECT_EQ(rgba[i], 0) << i;
}
