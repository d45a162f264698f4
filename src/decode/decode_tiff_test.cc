// Tests of the TIFF decode where texels cannot be written by hand: JPEG-compressed files, RGB and YCbCr.
#include "decode/decode_tiff.h"

#include "check/image_check.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tiff_writer.h"

TEST(DecodeTiffTest, JpegCompressedFilesComeBackWithinJpegsRounding) {
  // A smooth 40x24 gradient, which JPEG at libtiff's quality of 75 keeps
  // within a few levels (YCbCr's colour halved each way too); a channel
  // swapped or YCbCr left unconverted is off by far more.
  const unsigned width = 40, height = 24;
  std::string samples;
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      samples += static_cast<char>(40 + 4 * x);
      samples += static_cast<char>(30 + 6 * y);
      samples += static_cast<char>(200 - 2 * x - 3 * y);
    }
  }
  const struct {
    const char* what;
    std::uint16_t photometric;
  } cases[] = {{"RGB", 2}, {"YCbCr", 6}};
  for (const auto& c : cases) {
    TiffLayout layout;
    layout.photometric = c.photometric;
    layout.compression = 7;
    const std::string file = tiffBytes(layout, width, height, samples);
    ASSERT_FALSE(file.empty()) << c.what;
    RgbaImage image;
    TiffPage page;
    ASSERT_TRUE(checkTiff(reinterpret_cast<const unsigned char*>(file.data()), file.size(), page))
        << c.what;
    ASSERT_TRUE(decodeTiff(page, image)) << c.what;
    ASSERT_EQ(image.width, width) << c.what;
    ASSERT_EQ(image.height, height) << c.what;
    int worst = 0;
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
      for (int channel = 0; channel < 3; ++channel) {
        const int d = std::abs(int(image.texels[i * 4 + channel]) -
                               int(static_cast<unsigned char>(samples[i * 3 + channel])));
        if (d > worst) worst = d;
      }
      EXPECT_EQ(image.texels[i * 4 + 3], 255) << c.what;
    }
    EXPECT_LE(worst, 12) << c.what;
  }
}
