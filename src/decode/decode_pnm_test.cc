// Tests of the Netpbm check and decode: every kind written out here, each texel worked out by hand.
#include "decode/decode_pnm.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "byte_writer.h"
#include "check_and_decode.h"

namespace {

// Builds whole Netpbm files in memory and puts each through the check and the decode together, so
// a case passes or fails on what both do in turn. One table pairs sound files with texels worked
// out by hand, which must match exactly. The other holds broken files, which must be refused and
// leave the image without texels.
struct PnmCase {
  const char* name;
  std::string file;
  unsigned width, height;
  // Holds width * height * 4 values. Kinds without alpha still list 255 as every fourth one, since
  // the comparison is made on RGBA.
  std::vector<unsigned> texels;  // RGBA, the top row first
};

// Checks and decodes `file`; false where either refuses it.
bool decode(const std::string& file, RgbaImage& image) {
  return checkAndDecode("x", file, ImageType::Pnm, image);
}

}  // namespace

TEST(DecodePnmTest, EveryKindGivesItsTexels) {
  // Samples scale as (v * 255 + maxval / 2) / maxval in whole numbers. With maxval 4, 1 gives 257
  // / 4 = 64 and 3 gives 767 / 4 = 191; with maxval 15, 5 gives 1282 / 15 = 85. In the P4 case,
  // 0x80 0x80 sets the top bit of both bytes, so texels 0 and 8 are black, while 0x7F 0x00 leaves
  // just texels 1 to 7 black.
  const PnmCase cases[] = {
      // A set bit is black; ASCII bits need no space between them.
      {"P1", "P1\n# a comment\n3 2\n1 0 1\n011", 3, 2,
       {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255,
        255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255}},
      // Its raster exactly a byte a sample, as the check's bound allows.
      {"P1 of exactly its bytes", "P1 2 2\n0110", 2, 2,
       {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
      {"P2 maxval 4, rounded", "P2 2 1 4\n1 3\n", 2, 1, {64, 64, 64, 255, 191, 191, 191, 255}},
      {"P3", "P3\n1 1\n255\n10 20 30\n", 1, 1, {10, 20, 30, 255}},
      // Rows of 9 texels: two bytes each, the last seven bits unused.
      {"P4 rows padded to a byte", "P4\n9 2\n" + bytesOf({0x80, 0x80, 0x7F, 0x00}), 9, 2,
       {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
        0, 0, 0, 255,
        255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255,
        0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255,
        255, 255, 255, 255}},
      {"P5", "P5 2 1 255 " + bytesOf({0, 200}), 2, 1, {0, 0, 0, 255, 200, 200, 200, 255}},
      // Two bytes a sample, the high one first: 0x8000 of 65535 is 128.
      {"P5 sixteen bits", "P5\n1 1\n65535\n" + bytesOf({0x80, 0x00}), 1, 1, {128, 128, 128, 255}},
      {"P6 a second image after it unread", "P6\n1 1\n255\n" + bytesOf({1, 2, 3}) + "P6\n1 1\n255\n",
       1, 1, {1, 2, 3, 255}},
      {"P7 RGB_ALPHA",
       "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" +
           bytesOf({9, 8, 7, 6}),
       1, 1, {9, 8, 7, 6}},
      {"P7 GRAYSCALE_ALPHA sixteen bits",
       "P7\n# made here\nWIDTH 1\nHEIGHT 1\nDEPTH 2\nMAXVAL 65535\nTUPLTYPE GRAYSCALE_ALPHA\n"
       "ENDHDR\n" + bytesOf({0xFF, 0xFF, 0x00, 0x00}),
       1, 1, {255, 255, 255, 0}},
      // PAM's bitmaps are not PBM's: a set sample is white.
      {"P7 BLACKANDWHITE",
       "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 1\nMAXVAL 1\nTUPLTYPE BLACKANDWHITE\nENDHDR\n" +
           bytesOf({1, 0}),
       2, 1, {255, 255, 255, 255, 0, 0, 0, 255}},
      {"P7 without a tuple type, RGB by its depth",
       "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 15\nENDHDR\n" + bytesOf({15, 0, 5}), 1, 1,
       {255, 0, 85, 255}},
  };
  for (const PnmCase& c : cases) {
    RgbaImage image;
    // Stops the whole test at the first refused file, as there would be no texels to compare.
    ASSERT_TRUE(decode(c.file, image)) << c.name;
    EXPECT_EQ(image.width, c.width) << c.name;
    EXPECT_EQ(image.height, c.height) << c.name;
    // Widened to unsigned so that a mismatch prints as numbers, not characters; a wrong texel
    // count fails here too.
    EXPECT_EQ(std::vector<unsigned>(image.texels.begin(), image.texels.end()), c.texels) << c.name;
  }
}

TEST(DecodePnmTest, DamagedFilesAreRefused) {
  // Several files are sound but for one fault, so that no other can explain the refusal: the 16385
  // wide one carries its whole raster, and "1 2 3" has five bytes for four samples, so only
  // reading the numbers shows that one is missing. Maxval 0 must be refused before the decode,
  // which divides by it.
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"raw raster cut short", "P6\n2 1\n255\n" + bytesOf({1, 2, 3, 4, 5})},
      {"sixteen-bit raster cut short", "P5\n1 1\n65535\n" + bytesOf({1})},
      {"raw bitmap cut short", "P4\n9 2\n" + bytesOf({0, 0, 0})},
      {"ASCII raster cut short", "P2\n2 2\n255\n1 2 3"},
      {"ASCII sample above maxval", "P2\n1 1\n15\n16\n"},
      {"raw sample above maxval", "P5\n1 1\n15\n" + bytesOf({16})},
      {"ASCII sample not a number", "P3\n1 1\n255\n1 x 3\n"},
      {"ASCII bit not 0 or 1", "P1\n2 1\n0 2\n"},
      {"maxval 0", "P5\n1 1\n0\n" + bytesOf({0})},
      {"maxval above 16 bits", "P5\n1 1\n65536\n" + bytesOf({0, 0})},
      {"width 0", "P5\n0 1\n255\n"},
      {"wider than any texture", "P5\n16385 1\n255\n" + std::string(16385, '\0')},
      {"no whitespace after the header", "P5\n1 1\n255"},
      {"a number past any limit", "P5\n99999999999999999999 1\n255\n"},
      {"PAM depth of another tuple type",
       "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n" + bytesOf({1, 2, 3})},
      {"PAM unknown tuple type",
       "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nTUPLTYPE HEIGHTMAP\nENDHDR\n" + bytesOf({1})},
      {"PAM without ENDHDR", "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\n"},
      {"PAM raster on ENDHDR's line", "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR " + bytesOf({1, 2})},
      {"PAM field twice", "P7\nWIDTH 1\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR\n\x01"},
      {"PAM depth 5", "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 5\nMAXVAL 255\nENDHDR\n" + bytesOf({1, 2, 3, 4, 5})},
      {"PAM bitmap of maxval 255",
       "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nTUPLTYPE BLACKANDWHITE\nENDHDR\n" + bytesOf({1})},
  };
  for (const auto& c : cases) {
    RgbaImage image;
    // Does not end the loop, so one run names every file wrongly accepted.
    EXPECT_FALSE(decode(c.file, image)) << c.name;
    // Matters for faults met partway, such as the x after a good first sample: what was decoded
    // before them must not remain.
    EXPECT_TRUE(image.texels.empty()) << c.name;
  }
}
