// Tests of the formats' table: one entry a type, known as the README lists them, and a file known by its signature before its name.
#include "decode/image_formats.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

TEST(ImageFormatsTest, EveryTypeHasOneEntryAndTheReadmeListsItsName) {
  std::ifstream file(VSC2DDS_SOURCE_DIR "/README.md");
  std::stringstream whole;
  whole << file.rdbuf();
  std::string readme = whole.str();
  // The list of accepted formats, its lines joined.
  const std::size_t at = readme.find("The tool accepts **");
  ASSERT_NE(at, std::string::npos) << "the README lists no formats";
  std::string list = readme.substr(at, readme.find("**", at + 19) - at);
  for (char& c : list) c = c == '\n' ? ' ' : c;
  std::set<ImageType> seen;
  for (const ImageFormat& format : imageFormats()) {
    EXPECT_TRUE(seen.insert(format.type).second) << format.name << " is in the table twice";
    EXPECT_NE(list.find(format.name), std::string::npos) << format.name << " is not in the README's list";
    EXPECT_EQ(imageFormatOf(format.type), &format) << format.name;
    EXPECT_TRUE(format.hasSignature != nullptr || !format.extensions.empty()) << format.name;
  }
  EXPECT_EQ(seen.size(), std::size_t(ImageType::Exr));  // every type but Unknown
  EXPECT_EQ(imageFormatOf(ImageType::Unknown), nullptr);
}

TEST(ImageFormatsTest, ASignatureDecidesBeforeTheNameAndTheNameWithoutOne) {
  const std::string png = "\x89PNG\r\n\x1a\n";
  const auto* bytes = reinterpret_cast<const unsigned char*>(png.data());
  const struct {
    const char* path;
    const unsigned char* bytes;
    std::size_t size;
    ImageType type;
  } cases[] = {
      {"x.tga", bytes, png.size(), ImageType::Png},
      {"x.PCX", bytes, 0, ImageType::Pcx},
      {"x.cur", bytes, 0, ImageType::Ico},
      {"x.vst", bytes, 0, ImageType::Tga},
      {"x.ga", bytes, 0, ImageType::Unknown},
      {"x.png", bytes, 4, ImageType::Unknown},  // its signature cut short
  };
  for (const auto& c : cases) EXPECT_EQ(imageTypeOf(c.path, c.bytes, c.size), c.type) << c.path;
}
