// Tests of the ICO and CUR check and decode: directories of DIB and PNG entries written here, the entry chosen, and its mask or alpha.
#include "decode/decode_ico.h"

#include <string>
#include <vector>

#include <IL/il.h>
#include <gtest/gtest.h>

#include "byte_writer.h"
#include "decode/load_image.h"
#include "format/image_check.h"
#include "ico_writer.h"
#include "scratch.h"
#include "test_images.h"

namespace {

// A 2x2 entry of 24 bits: the bottom row red, green; the top blue, white.
// The mask makes the top left (blue) transparent: rows of 4 bytes, from
// the bottom.
const std::string RGB_2X2 =
    dib(2, 2, 24, "", bytesOf({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}),
        bytesOf({0, 0, 0, 0, 0x80, 0, 0, 0}));

std::vector<unsigned> texelsOf(const std::string& file, const std::string& name) {
  const auto* data = reinterpret_cast<const unsigned char*>(file.data());
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  LoadedImage loaded;
  RgbaImage top;
  const bool ok = loadCheckedBytes(name, data, file.size(), image, loaded);
  if (ok) readRows(loaded.faces[0], 0, loaded.faces[0].height, top);
  ilDeleteImage(image);
  if (!ok) return {};
  std::vector<unsigned> texels = {top.width, top.height};
  texels.insert(texels.end(), top.texels.begin(), top.texels.end());
  return texels;
}

}  // namespace

TEST(DecodeIcoTest, TheLargestDeepestEntryGivesItsTexels) {
  // 8 bits of a 2x2 palette, the 24-bit entry above and a 1x1 one: the
  // 24-bit entry is read.
  const std::string paletted =
      dib(2, 2, 8, bytesOf({0, 0, 0, 0, 255, 255, 255, 0}), bytesOf({1, 0, 0, 0, 0, 1, 0, 0}),
          std::string(8, '\0'));
  const std::string tiny = dib(1, 1, 24, "", bytesOf({9, 9, 9, 0}), std::string(4, '\0'));
  const std::vector<unsigned> rgb = {2, 2, 0, 0, 255, 0, 255, 255, 255, 255,
                                     255, 0, 0, 255, 0, 255, 0, 255};
  const struct {
    const char* name;
    std::string file;
    std::string fileName;
    std::vector<unsigned> texels;  // width, height, then RGBA from the top row
  } cases[] = {
      {"24 bits and its mask", icoFile({tiny, paletted, RGB_2X2}), "t.ico", rgb},
      {"a cursor", icoFile({RGB_2X2}, 2), "t.cur", rgb},
      {"8 bits of a palette, its mask clear", icoFile({paletted}), "t.ico",
       {2, 2, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255}},
      // 32 bits whose alpha is in use: the mask is not read.
      {"32 bits with alpha",
       icoFile({dib(1, 2, 32, "", bytesOf({1, 2, 3, 40, 4, 5, 6, 0}), bytesOf({0x80, 0, 0, 0, 0x80, 0, 0, 0}))}),
       "t.ico", {1, 2, 6, 5, 4, 0, 3, 2, 1, 40}},
      // 32 bits of no alpha, as icons before Windows XP: the mask decides.
      {"32 bits without alpha",
       icoFile({dib(1, 2, 32, "", bytesOf({1, 2, 3, 0, 4, 5, 6, 0}), bytesOf({0x80, 0, 0, 0, 0, 0, 0, 0}))}),
       "t.ico", {1, 2, 6, 5, 4, 255, 3, 2, 1, 0}},
      {"1 bit", icoFile({dib(2, 1, 1, bytesOf({0, 0, 0, 0, 255, 255, 255, 0}), bytesOf({0x40, 0, 0, 0}), std::string(4, '\0'))}),
       "t.ico", {2, 1, 0, 0, 0, 255, 255, 255, 255, 255}},
      {"4 bits", icoFile({dib(2, 1, 4, bytesOf({0, 0, 0, 0, 10, 20, 30, 0}), bytesOf({0x10, 0, 0, 0}), std::string(4, '\0'))}),
       "t.ico", {2, 1, 30, 20, 10, 255, 0, 0, 0, 255}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(texelsOf(c.file, c.fileName), c.texels) << c.name;
  }
}

using IcoPngTest = ScratchTest;

TEST_F(IcoPngTest, APngEntryGoesThroughThePngPath) {
  writeTestImage(path("entry.png"), 5, 3);
  writeTestImage(path("same.png"), 5, 3);
  const std::string png = readFileBytes(path("entry.png"));
  const std::vector<unsigned> alone = texelsOf(readFileBytes(path("same.png")), "same.png");
  ASSERT_FALSE(alone.empty());
  EXPECT_EQ(texelsOf(icoFile({RGB_2X2, png}), "t.ico"), alone);
  // A damaged PNG entry fails the check.
  std::string damaged = png;
  damaged[30] ^= 1;  // in IHDR, under its CRC
  EXPECT_TRUE(texelsOf(icoFile({RGB_2X2, damaged}), "t.ico").empty());
}

TEST(DecodeIcoTest, DamagedFilesAreRefused) {
  const auto withField = [](std::string entry, std::size_t at, std::uint32_t value, int size) {
    putLittleEndian(entry, at, value, size);
    return icoFile({entry});
  };
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"an entry past the file", icoFile({RGB_2X2}).substr(0, 6 + 16 + 40)},
      {"a directory past the file", icoFile({RGB_2X2}).substr(0, 20)},
      {"no entries", icoFile({})},
      {"type 3", icoFile({RGB_2X2}, 3)},
      {"a mask cut short", icoFile({RGB_2X2.substr(0, RGB_2X2.size() - 1)})},
      {"rows cut short", icoFile({RGB_2X2.substr(0, 40 + 8)})},
      {"16 bits", withField(RGB_2X2, 14, 16, 2)},
      {"run-length compressed", withField(RGB_2X2, 16, 1, 4)},
      {"an odd doubled height", withField(RGB_2X2, 8, 3, 4)},
      {"two planes", withField(RGB_2X2, 12, 2, 2)},
      {"a palette past its bits", icoFile({dib(2, 1, 1, std::string(12, '\0'), std::string(4, '\0'), std::string(4, '\0'))})
                                      .replace(6 + 16 + 32, 4, bytesOf({3, 0, 0, 0}))},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(texelsOf(c.file, "t.ico").empty()) << c.name;
  }
}
