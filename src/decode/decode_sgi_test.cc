// Tests of the SGI check and decode: verbatim and run-length files written here, each texel worked out by hand.
#include "decode/decode_sgi.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "byte_writer.h"
#include "check_and_decode.h"

namespace {

// The header of an SGI file; the rest of its 512 bytes left zero.
std::string sgiHeader(bool rle, unsigned bpc, unsigned width, unsigned height, unsigned channels) {
  std::string b(SGI_HEADER_SIZE, '\0');
  putBigEndian(b, 0, SGI_MAGIC, 2);
  b[2] = rle ? 1 : 0;
  b[3] = static_cast<char>(bpc);
  putBigEndian(b, 4, channels == 1 ? 2 : 3, 2);
  putBigEndian(b, 6, width, 2);
  putBigEndian(b, 8, height, 2);
  putBigEndian(b, 10, channels, 2);
  return b;
}

// A run-length file from its rows' bytes, rows[channel * height + y], each
// row's offset and length in the tables.
std::string rleFile(unsigned width, unsigned height, unsigned channels,
                    const std::vector<std::string>& rows) {
  std::string b = sgiHeader(true, 1, width, height, channels);
  const std::size_t tables = b.size();
  b += std::string(8 * rows.size(), '\0');
  for (std::size_t i = 0; i < rows.size(); ++i) {
    putBigEndian(b, tables + 4 * i, b.size(), 4);
    putBigEndian(b, tables + 4 * (rows.size() + i), rows[i].size(), 4);
    b += rows[i];
  }
  return b;
}

bool decode(const std::string& file, RgbaImage& image) {
  return checkAndDecode("x.rgb", file, ImageType::Sgi, image);
}

}  // namespace

TEST(DecodeSgiTest, EveryLayoutGivesItsTexels) {
  const struct {
    const char* name;
    std::string file;
    std::vector<unsigned> texels;  // RGBA of a 2x2 image, the top row first
  } cases[] = {
      // Each channel's plane in turn, the bottom row first.
      {"verbatim RGB",
       sgiHeader(false, 1, 2, 2, 3) + bytesOf({1, 2, 3, 4}) + bytesOf({5, 6, 7, 8}) +
           bytesOf({9, 10, 11, 12}),
       {3, 7, 11, 255, 4, 8, 12, 255, 1, 5, 9, 255, 2, 6, 10, 255}},
      // Sixteen bits, the high byte first: 0x8000 is 128, 0xFFFF 255.
      {"verbatim grey and alpha, sixteen bits",
       sgiHeader(false, 2, 2, 2, 2) + bytesOf({0, 0, 0xFF, 0xFF, 0x80, 0x00, 0, 0}) +
           bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}),
       {128, 128, 128, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255}},
      // A run of two, two copied, with and without the ending 0.
      {"run-length RGBA",
       rleFile(2, 2, 4,
               {bytesOf({0x02, 10, 0}), bytesOf({0x82, 11, 12, 0}), bytesOf({0x02, 20}),
                bytesOf({0x82, 21, 22}), bytesOf({0x02, 30, 0}), bytesOf({0x02, 31, 0}),
                bytesOf({0x82, 40, 41, 0}), bytesOf({0x02, 255, 0})}),
       {11, 21, 31, 255, 12, 22, 31, 255, 10, 20, 30, 40, 10, 20, 30, 41}},
      {"run-length grey, one row's bytes shared by both",
       [] {
         std::string b = rleFile(2, 2, 1, {bytesOf({0x82, 7, 9, 0}), ""});
         putBigEndian(b, SGI_HEADER_SIZE + 4, SGI_HEADER_SIZE + 16, 4);
         putBigEndian(b, SGI_HEADER_SIZE + 12, 4, 4);
         return b;
       }(),
       {7, 7, 7, 255, 9, 9, 9, 255, 7, 7, 7, 255, 9, 9, 9, 255}},
  };
  for (const auto& c : cases) {
    RgbaImage image;
    ASSERT_TRUE(decode(c.file, image)) << c.name;
    EXPECT_EQ(image.width, 2u) << c.name;
    EXPECT_EQ(image.height, 2u) << c.name;
    EXPECT_EQ(std::vector<unsigned>(image.texels.begin(), image.texels.end()), c.texels) << c.name;
  }
}

TEST(DecodeSgiTest, DamagedFilesAreRefused) {
  const std::string sound = rleFile(2, 1, 1, {bytesOf({0x82, 1, 2, 0})});
  const auto patched = [&](std::size_t at, std::uint32_t value, int width) {
    std::string b = sound;
    putBigEndian(b, at, value, width);
    return b;
  };
  RgbaImage decoded;
  ASSERT_TRUE(decode(sound, decoded));  // so that each case fails by its damage
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"verbatim cut short", sgiHeader(false, 1, 2, 2, 1) + bytesOf({1, 2, 3})},
      {"verbatim of two bytes a sample with one", sgiHeader(false, 2, 2, 2, 1) + bytesOf({1, 2, 3, 4})},
      // 129 KiB whose rows all point at one run of 16384 samples: each row
      // is sound, but the texels are far more than the bytes could make.
      {"16384 rows sharing one run", [] {
         std::string row;
         for (unsigned left = 16384; left > 0; left -= std::min(left, 127u)) {
           row += bytesOf({static_cast<int>(std::min(left, 127u)), 5});
         }
         row += bytesOf({0});
         std::string b = sgiHeader(true, 1, 16384, 16384, 1);
         const std::size_t tables = b.size(), runAt = tables + 8 * 16384;
         b += std::string(8 * 16384, '\0') + row;
         for (std::size_t y = 0; y < 16384; ++y) {
           putBigEndian(b, tables + 4 * y, runAt, 4);
           putBigEndian(b, tables + 4 * (16384 + y), row.size(), 4);
         }
         return b;
       }()},
      {"header cut short", sound.substr(0, 100)},
      {"run past its row", rleFile(2, 1, 1, {bytesOf({0x03, 1, 0})})},
      {"row ending short of its width", rleFile(2, 1, 1, {bytesOf({0x01, 1, 0})})},
      {"copy past the row's bytes", rleFile(2, 1, 1, {bytesOf({0x82, 1})})},
      {"row's offset past the file", patched(SGI_HEADER_SIZE, 1 << 20, 4)},
      {"row's length past the file", patched(SGI_HEADER_SIZE + 4, 1 << 20, 4)},
      {"tables cut short", sound.substr(0, SGI_HEADER_SIZE + 6)},
      {"five channels", [] {
         std::string b = sgiHeader(false, 1, 1, 1, 5) + bytesOf({1, 2, 3, 4, 5});
         return b;
       }()},
      {"three bytes a sample", sgiHeader(false, 3, 1, 1, 1) + bytesOf({1, 2, 3})},
      {"storage 2", patched(2, 2, 1)},
      {"a colour map", patched(104, 3, 4)},
      {"dimension 4", patched(4, 4, 2)},
      {"width 0", patched(6, 0, 2)},
      {"wider than any texture", sgiHeader(false, 1, 16385, 1, 1) + std::string(16385, '\0')},
  };
  for (const auto& c : cases) {
    RgbaImage image;
    EXPECT_FALSE(decode(c.file, image)) << c.name;
  }
  // The decode reads what the check proved there: it must refuse these itself.
  const std::string shortSamples = sgiHeader(false, 2, 2, 2, 1) + bytesOf({1, 2, 3, 4});
  CheckedImage checked;
  EXPECT_FALSE(checkImage(ImageType::Sgi, reinterpret_cast<const unsigned char*>(shortSamples.data()),
                          shortSamples.size(), checked));
}

TEST(DecodeSgiTest, ARunPastItsRowIsRefusedBeforeItWritesASample) {
  // Rows of two samples: a run or a copy of three ends the row refused,
  // the sample past it untouched.
  for (const std::string& row : {bytesOf({0x03, 7, 0}), bytesOf({0x83, 7, 7, 7, 0}),
                                 bytesOf({0x01, 7, 0x02, 7, 0})}) {
    const ByteView view{reinterpret_cast<const unsigned char*>(row.data()), row.size()};
    std::uint16_t samples[3] = {1, 1, 1};
    EXPECT_FALSE(decodeSgiRow(view, 0, row.size(), 1, 2, samples)) << row.size() << " bytes";
    EXPECT_EQ(samples[2], 1) << row.size() << " bytes";
  }
}
