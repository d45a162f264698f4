// Tests of the GIF decode on frames taller than the layout table's: interlaced rows put back in their place.
#include "decode/decode_gif.h"

#include "format/image_check.h"

#include <string>

#include <gtest/gtest.h>

#include "gif_writer.h"

TEST(DecodeGifTest, InterlacedRowsComeBackInTheirPlace) {
  // 1x10 texels, row y of index y: stored in the four passes' order.
  GifFrame frame;
  frame.width = 1;
  frame.height = 10;
  frame.interlaced = true;
  frame.indices = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
  std::vector<std::uint32_t> table;
  for (std::uint32_t i = 0; i < 16; ++i) table.push_back(i * 0x0F0F0F);
  const std::string file = gifFile(1, 10, table, 0, frame);
  RgbaImage image;
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  GifLayout layout;
  ASSERT_TRUE(checkGif(bytes, file.size(), layout));
  ASSERT_TRUE(decodeGif(bytes, file.size(), layout, image));
  ASSERT_EQ(image.height, 10u);
  for (unsigned y = 0; y < 10; ++y) {
    EXPECT_EQ(image.texels[y * 4], y * 0x0F) << "row " << y;
  }
}
