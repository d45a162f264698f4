// Tests of the tool's own PNG decode: DevIL's texels for the layouts it takes, the others left to DevIL, and damaged image data refused after its rows were told.
#include "decode/decode_png.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format/image_check.h"
#include "png_writer.h"
#include "told_rows.h"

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

OwnDecoded decode(const std::string& file) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  EXPECT_TRUE(checkPng(bytes, file.size()));
  OwnDecoded decoded;
  decoded.result = decodePng(bytes, file.size(), decoded.texels, decoded.view, &decoded.told);
  return decoded;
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
    const OwnDecoded decoded = decode(c.file);
    EXPECT_EQ(decoded.view.layout.channels, c.channels) << c.name;
    EXPECT_EQ(decoded.view.layout.alpha, c.channels == 4) << c.name;
    expectDevilsTexels(decoded, IL_PNG, c.file, c.name);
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
    const OwnDecoded decoded = decode(c.file);
    EXPECT_EQ(decoded.result, OwnDecode::NotHere) << c.name;
    EXPECT_TRUE(decoded.texels.empty()) << c.name;
    EXPECT_TRUE(decoded.told.events.empty()) << c.name;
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
    const OwnDecoded decoded = decode(c.file);
    EXPECT_EQ(decoded.result, OwnDecode::Failed) << c.name;
    EXPECT_TRUE(decoded.texels.empty()) << c.name;
    EXPECT_EQ(decoded.view.texels, nullptr) << c.name;
    const std::vector<std::string> events = {"started 8x16", "done"};
    EXPECT_EQ(decoded.told.events, events) << c.name;
    EXPECT_LT(decoded.told.rows, 16u) << c.name;
  }
}
