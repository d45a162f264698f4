// Tests of the CMYK and YCCK JPEG decode: inks turned into RGB as the file marks them, and damage only decoding shows refused.
#include "decode/decode_cmyk_jpeg.h"

#include "format/image_check.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "jpeg_writer.h"

namespace {

// Four 16x16 quadrants of one set of inks each (C, M, Y, K, 255 full) and
// the colour each shows.
struct Quadrant {
  unsigned ink[4];
  unsigned rgb[3];
};
const Quadrant QUADRANTS[4] = {{{0, 0, 0, 0}, {255, 255, 255}},
                               {{255, 0, 0, 0}, {0, 255, 255}},
                               {{0, 128, 255, 0}, {255, 127, 0}},
                               {{0, 0, 0, 191}, {64, 64, 64}}};
const unsigned SIDE = 32;

std::string inks(bool inverted) {
  std::string samples;
  for (unsigned y = 0; y < SIDE; ++y) {
    for (unsigned x = 0; x < SIDE; ++x) {
      const Quadrant& q = QUADRANTS[(y / 16) * 2 + x / 16];
      for (unsigned ink : q.ink) samples += static_cast<char>(inverted ? 255 - ink : ink);
    }
  }
  return samples;
}

}  // namespace

TEST(DecodeCmykJpegTest, InksTurnIntoTheColoursTheyShowAsTheFileMarksThem) {
  // Photoshop's files carry Adobe's segment and store inks inverted; YCCK
  // is only ever marked so.
  const struct {
    const char* what;
    bool ycck, adobe;
  } cases[] = {{"CMYK, Adobe", false, true}, {"CMYK", false, false}, {"YCCK, Adobe", true, true}};
  for (const auto& c : cases) {
    const std::string file = fourComponentJpeg(SIDE, SIDE, inks(c.adobe), c.ycck, c.adobe);
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    JpegFrame frame;
    ASSERT_TRUE(checkJpeg(bytes, file.size(), frame)) << c.what;
    ASSERT_TRUE(frame.inks()) << c.what;
    RgbaImage image;
    ASSERT_TRUE(decodeCmykJpeg(bytes, file.size(), image)) << c.what;
    ASSERT_EQ(image.width, SIDE) << c.what;
    for (unsigned q = 0; q < 4; ++q) {
      // The middle of each quadrant, away from its edges.
      const unsigned x = (q % 2) * 16 + 8, y = (q / 2) * 16 + 8;
      const unsigned char* texel = &image.texels[(std::size_t(y) * SIDE + x) * 4];
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_LE(std::abs(int(texel[channel]) - int(QUADRANTS[q].rgb[channel])), 2)
            << c.what << ", quadrant " << q << ", channel " << channel << ": " << int(texel[channel]);
      }
      EXPECT_EQ(texel[3], 255) << c.what;
    }
  }
}

TEST(DecodeCmykJpegTest, AFileImageMagickWroteDecodesAsItsRed) {
  // 8x8 texels of pure red, CMYK with Adobe's segment.
  RgbaImage image;
  std::FILE* file = std::fopen(VSC2DDS_SOURCE_DIR "/tests/fixtures/cmyk-red.jpg", "rb");
  ASSERT_NE(file, nullptr);
  std::string bytes(4096, '\0');
  bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file));
  std::fclose(file);
  ASSERT_TRUE(decodeCmykJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image));
  for (std::size_t i = 0; i < image.texels.size(); i += 4) {
    EXPECT_EQ((std::vector<unsigned>{image.texels[i], image.texels[i + 1], image.texels[i + 2]}),
              (std::vector<unsigned>{255, 0, 0}))
        << "texel " << i / 4;
  }
}

TEST(DecodeCmykJpegTest, CorruptDataThatLibjpegWouldPaperOverIsRefused) {
  std::string file = fourComponentJpeg(SIDE, SIDE, inks(true), false, true);
  // A restart marker in a scan that has no restart interval.
  file.insert(file.size() - 40, "\xFF\xD3", 2);
  RgbaImage image;
  EXPECT_FALSE(decodeCmykJpeg(reinterpret_cast<const unsigned char*>(file.data()), file.size(), image));
  EXPECT_TRUE(image.texels.empty());
}
