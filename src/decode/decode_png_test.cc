// Tests of the tool's own PNG decode: DevIL's texels for the layouts it takes, the others left to DevIL, and damaged image data refused after its rows were told.
#include "decode/decode_png.h"

#include <cstring>
#include <string>
#include <vector>

#include <IL/il.h>
#include <gtest/gtest.h>

#include "check/image_check.h"
#include "png_writer.h"

namespace {

const unsigned RGB = 2, RGBA = 6;

// Rows of `width` x `height` texels of `channels` samples, each row with
// filter `filter` and samples that vary in every texel.
std::string rowsOf(unsigned width, unsigned height, unsigned channels, unsigned filter = 0) {
  std::string rows;
  unsigned seed = 12345;
  for (unsigned y = 0; y < height; ++y) {
    rows += static_cast<char>(filter);
    for (unsigned i = 0; i < width * channels; ++i) {
      seed = seed * 1103515245 + 12345;
      rows += static_cast<char>(seed >> 16);
    }
  }
  return rows;
}

// What the decode told, in order.
struct Told : DecodedRows {
  std::vector<std::string> events;
  unsigned rows = 0;
  bool inOrder = true;
  void started(const LevelView& level) override {
    events.push_back("started " + std::to_string(level.width) + "x" + std::to_string(level.height));
  }
  void rowsDecoded(unsigned count) override {
    inOrder = inOrder && count == rows + 1;
    rows = count;
  }
  void done() override { events.push_back("done"); }
};

PngDecode decode(const std::string& file, UninitializedBytes& texels, LevelView& view,
                 DecodedRows* rows = nullptr) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  EXPECT_TRUE(checkPng(bytes, file.size()));
  return decodePng(bytes, file.size(), texels, view, rows);
}

// DevIL's texels of the file, in the layout `view` has.
std::vector<unsigned char> devilTexels(const std::string& file, const LevelView& view) {
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  std::vector<unsigned char> texels;
  if (ilLoadL(IL_PNG, file.data(), static_cast<ILuint>(file.size())) != IL_FALSE &&
      ilGetInteger(IL_IMAGE_FORMAT) == (view.layout.channels == 4 ? IL_RGBA : IL_RGB) &&
      ilGetInteger(IL_IMAGE_TYPE) == IL_UNSIGNED_BYTE) {
    const ILubyte* data = ilGetData();
    texels.assign(data, data + std::size_t(view.width) * view.height * view.layout.channels);
  }
  ilDeleteImage(image);
  while (ilGetError() != IL_NO_ERROR) {
  }
  return texels;
}

std::string gamma(unsigned hundredThousandths) {
  std::string value(4, '\0');
  for (int i = 0; i < 4; ++i) value[i] = static_cast<char>(hundredThousandths >> (24 - 8 * i));
  return pngChunk("gAMA", value);
}

}  // namespace

TEST(DecodePngTest, EightBitRgbAndRgbaGiveTheTexelsDevILLoads) {
  const struct {
    const char* name;
    std::string file;
    unsigned channels;
  } cases[] = {
      {"RGB", pngFileOf(13, 7, 8, RGB, false, "", rowsOf(13, 7, 3)), 3},
      {"RGBA, Paeth rows", pngFileOf(9, 11, 8, RGBA, false, "", rowsOf(9, 11, 4, 4)), 4},
      // Windows' DevIL corrects a stated gamma for a screen of 2.2; the
      // Linux build's does not.
      {"RGB, gamma 1.0", pngFileOf(6, 5, 8, RGB, false, gamma(100000), rowsOf(6, 5, 3)), 3},
      {"RGBA, gamma 1/2.2", pngFileOf(6, 5, 8, RGBA, false, gamma(45455), rowsOf(6, 5, 4, 1)), 4},
  };
  for (const auto& c : cases) {
    UninitializedBytes texels;
    LevelView view;
    Told told;
    ASSERT_EQ(decode(c.file, texels, view, &told), PngDecode::Decoded) << c.name;
    EXPECT_EQ(view.layout.channels, c.channels) << c.name;
    EXPECT_EQ(view.layout.alpha, c.channels == 4) << c.name;
    EXPECT_EQ(view.texels, texels.data()) << c.name;
    EXPECT_FALSE(view.bottomFirst) << c.name;
    EXPECT_EQ(std::vector<unsigned char>(texels.begin(), texels.end()), devilTexels(c.file, view))
        << c.name;
    const std::vector<std::string> events = {
        "started " + std::to_string(view.width) + "x" + std::to_string(view.height), "done"};
    EXPECT_EQ(told.events, events) << c.name;
    EXPECT_TRUE(told.inOrder) << c.name;
    EXPECT_EQ(told.rows, view.height) << c.name;
  }
}

TEST(DecodePngTest, OtherLayoutsAreLeftToDevILUntouched) {
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"grey", pngFileOf(4, 4, 8, 0, false, "", rowsOf(4, 4, 1))},
      {"grey and alpha", pngFileOf(4, 4, 8, 4, false, "", rowsOf(4, 4, 2))},
      {"palette", pngFileOf(4, 4, 8, 3, false, pngChunk("PLTE", std::string(3 * 256, 'x')),
                            rowsOf(4, 4, 1))},
      {"16-bit RGB", pngFileOf(4, 4, 16, RGB, false, "", rowsOf(4, 4, 6))},
      {"interlaced RGB", pngFileOf(4, 4, 8, RGB, true, "", rowsOf(4, 4, 3))},
      {"RGB with a transparent colour",
       pngFileOf(4, 4, 8, RGB, false, pngChunk("tRNS", std::string(6, '\0')), rowsOf(4, 4, 3))},
  };
  for (const auto& c : cases) {
    UninitializedBytes texels;
    LevelView view;
    Told told;
    EXPECT_EQ(decode(c.file, texels, view, &told), PngDecode::NotHere) << c.name;
    EXPECT_TRUE(texels.empty()) << c.name;
    EXPECT_TRUE(told.events.empty()) << c.name;
  }
}

TEST(DecodePngTest, DamagedImageDataFailsOnceItsRowsAreDone) {
  // Image data that inflates to garbage partway: a stored deflate block's
  // length corrupted, with the chunk's CRC made right again so that only
  // the decode sees it.
  const std::string rows = rowsOf(8, 16, 3, 0);
  std::string damaged = pngFileOf(8, 16, 8, RGB, false, "", rows);
  const std::size_t idat = damaged.find("IDAT");
  const std::size_t length = (unsigned char)damaged[idat - 2] << 8 | (unsigned char)damaged[idat - 1];
  std::string data = damaged.substr(idat + 4, length);
  data[data.size() / 2] ^= 0x5A;
  damaged = damaged.substr(0, idat - 4) + pngChunk("IDAT", data) + damaged.substr(idat + 8 + length);
  // Image data that ends rows early.
  const std::string short_ = pngFileOf(8, 16, 8, RGB, false, "", rows.substr(0, rows.size() / 2));
  const struct {
    const char* name;
    std::string file;
  } cases[] = {{"corrupt deflate data", damaged}, {"too few rows", short_}};
  for (const auto& c : cases) {
    UninitializedBytes texels;
    LevelView view;
    Told told;
    EXPECT_EQ(decode(c.file, texels, view, &told), PngDecode::Failed) << c.name;
    EXPECT_TRUE(texels.empty()) << c.name;
    EXPECT_EQ(view.texels, nullptr) << c.name;
    const std::vector<std::string> events = {"started 8x16", "done"};
    EXPECT_EQ(told.events, events) << c.name;
    EXPECT_LT(told.rows, 16u) << c.name;
  }
}
