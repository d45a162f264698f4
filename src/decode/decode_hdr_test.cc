// Tests of the Radiance HDR check and decode: flat and run-length scanlines written here, and light shown as sRGB.
#include "decode/decode_hdr.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "byte_writer.h"
#include "check_and_decode.h"

namespace {

std::string hdrFile(const std::string& resolution, const std::string& scanlines) {
  return "#?RADIANCE\n# made here\nFORMAT=32-bit_rle_rgbe\nEXPOSURE=1.0\n\n" + resolution + "\n" +
         scanlines;
}

bool decode(const std::string& file, RgbaImage& image) {
  return checkAndDecode("x.hdr", file, ImageType::Hdr, image);
}

// Texels of 8-bit grey: (m, m, m, e) is m * 2^(e - 136) of light. (64,
// 128) is 0.25, sRGB 136.96; (32, 128) 0.125, 99.1; (128, 129) 1.0, 255;
// (255, 130) 3.98, clamped to 255; exponent 0 is black.
std::vector<unsigned> grey(std::initializer_list<unsigned> values) {
  std::vector<unsigned> texels;
  for (unsigned v : values) texels.insert(texels.end(), {v, v, v, 255});
  return texels;
}

}  // namespace

TEST(DecodeHdrTest, EveryScanlineCodingGivesItsTexels) {
  const struct {
    const char* name;
    std::string file;
    unsigned width, height;
    std::vector<unsigned> texels;  // the top row first
  } cases[] = {
      {"flat", hdrFile("-Y 1 +X 3", bytesOf({64, 64, 64, 128, 128, 128, 128, 129, 9, 9, 9, 0})), 3, 1,
       grey({137, 255, 0})},
      // The first scanline stored is the bottom row.
      {"flat from the bottom", hdrFile("+Y 2 +X 1", bytesOf({64, 64, 64, 128, 32, 32, 32, 128})), 1, 2,
       grey({99, 137})},
      // Radiance's old run-length texel is a dark texel, as current readers take it.
      {"flat, (1, 1, 1, e) a texel", hdrFile("-Y 1 +X 2", bytesOf({32, 32, 32, 128, 1, 1, 1, 120})), 2,
       1, grey({99, 0})},
      // Width 8: each component a run of 5 (133) and 3 literals.
      {"new run-length",
       hdrFile("-Y 1 +X 8", bytesOf({2, 2, 0, 8, 133, 64, 3, 32, 32, 255, 133, 64, 3, 32, 32, 255,
                                   133, 64, 3, 32, 32, 255, 133, 128, 3, 128, 128, 130})),
       8, 1, grey({137, 137, 137, 137, 137, 99, 99, 255})},
      // Width 128: each component one literal of 128 (a count of 128 is
      // not a run), the texels a dark ramp.
      {"new run-length, a literal of 128", [] {
         std::string line = bytesOf({2, 2, 0, 128});
         for (unsigned component = 0; component < 4; ++component) {
           line += static_cast<char>(128);
           for (unsigned x = 0; x < 128; ++x) line += static_cast<char>(component == 3 ? 128 : x % 2 * 64);
         }
         return hdrFile("-Y 1 +X 128", line);
       }(),
       128, 1, [] {
         std::vector<unsigned> texels;
         for (unsigned x = 0; x < 128; ++x) {
           const std::vector<unsigned> texel = grey({x % 2 * 137u});
           texels.insert(texels.end(), texel.begin(), texel.end());
         }
         return texels;
       }()},
  };
  for (const auto& c : cases) {
    RgbaImage image;
    ASSERT_TRUE(decode(c.file, image)) << c.name;
    EXPECT_EQ(image.width, c.width) << c.name;
    EXPECT_EQ(image.height, c.height) << c.name;
    EXPECT_EQ(std::vector<unsigned>(image.texels.begin(), image.texels.end()), c.texels) << c.name;
  }
}

TEST(DecodeHdrTest, DamagedFilesAreRefused) {
  const std::string runs = bytesOf({2, 2, 0, 8, 136, 1, 136, 1, 136, 1, 136, 128});
  RgbaImage sound;
  ASSERT_TRUE(decode(hdrFile("-Y 1 +X 8", runs), sound));  // so that each case fails by its damage
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"flat cut short", hdrFile("-Y 1 +X 2", bytesOf({1, 2, 3, 4, 5, 6, 7}))},
      {"new run-length cut short", hdrFile("-Y 1 +X 8", runs.substr(0, runs.size() - 1))},
      {"a run past the width", hdrFile("-Y 1 +X 8", bytesOf({2, 2, 0, 8, 137, 1, 136, 1, 136, 1, 136, 128}))},
      {"a literal of 0", hdrFile("-Y 1 +X 8", bytesOf({2, 2, 0, 8, 0}) + runs.substr(4))},
      {"a scanline of another width", hdrFile("-Y 1 +X 8", bytesOf({2, 2, 0, 9}) + runs.substr(4))},
      {"XYZE", "#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 1 +X 1\n" + bytesOf({1, 1, 1, 128})},
      {"columns stored from the right", hdrFile("-Y 1 -X 1", bytesOf({1, 2, 3, 128}))},
      {"columns first", hdrFile("+X 1 -Y 1", bytesOf({1, 2, 3, 128}))},
      {"no resolution line", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n"},
      {"wider than any texture", hdrFile("-Y 1 +X 16385", std::string(16385 * 4, '\x40'))},
      {"no signature line", "#RADIANCE\n\n-Y 1 +X 1\n" + bytesOf({1, 2, 3, 128})},
  };
  for (const auto& c : cases) {
    RgbaImage image;
    EXPECT_FALSE(decode(c.file, image)) << c.name;
  }
}
