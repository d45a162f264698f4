// Tests of the formats' table: one entry a type, known as the README lists them, and a file known by its signature before its name.
#include "decode/image_formats.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bmp_writer.h"
#include "check_and_decode.h"
#include "dds_writer.h"
#include "exr_writer.h"
#include "jpeg_writer.h"
#include "png_writer.h"
#include "tiff_writer.h"
#include "told_rows.h"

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

namespace {

// A 24-bit true-colour TGA of `bgr` (rows from the file's first), raw, or
// run-length coded in `packets` (each a count of texels, negative for a
// repeating packet of the next texel).
std::string tgaFile(unsigned width, unsigned height, const std::string& bgr, bool topFirst,
                    const std::vector<int>& packets) {
  std::string file(18, '\0');
  file[2] = packets.empty() ? 2 : 10;
  file[12] = char(width), file[13] = char(width >> 8);
  file[14] = char(height), file[15] = char(height >> 8);
  file[16] = 24;
  file[17] = topFirst ? 0x20 : 0;
  if (packets.empty()) return file + bgr;
  std::size_t at = 0;
  for (int packet : packets) {
    const std::size_t count = std::size_t(packet < 0 ? -packet : packet);
    file += char((count - 1) | (packet < 0 ? 0x80 : 0));
    file += bgr.substr(at * 3, packet < 0 ? 3 : count * 3);
    at += count;
  }
  return file;
}

}  // namespace

// Run-length packets that run on into the next row, or the next rows, give
// the texels the same file gives raw, from either corner.
TEST(ImageFormatsTest, TgaPacketsAcrossRowsGiveTheTexelsOfRawOnes) {
  const unsigned width = 5, height = 9;
  std::string bgr;
  for (unsigned i = 0; i < width * height; ++i) {
    // Texels 8 to 19 alike, for a repeating packet across three rows.
    const unsigned v = i >= 8 && i < 20 ? 8 : i;
    bgr += {char(v * 5), char(255 - v * 5), char(v % 7 * 30)};
  }
  const std::vector<int> packets = {7, 1, -12, 3, 13, 9};
  for (const bool topFirst : {true, false}) {
    RgbaImage raw, coded;
    ASSERT_TRUE(checkAndDecode("x.tga", tgaFile(width, height, bgr, topFirst, {}), ImageType::Tga, raw));
    ASSERT_TRUE(checkAndDecode("x.tga", tgaFile(width, height, bgr, topFirst, packets), ImageType::Tga,
                               coded))
        << (topFirst ? "top" : "bottom") << " row first";
    EXPECT_EQ(coded.texels, raw.texels) << (topFirst ? "top" : "bottom") << " row first";
    // The decode itself, not two alike: the file's texel 8 (BGR), red 30.
    const std::size_t shown = topFirst ? 8 : std::size_t(height - 2) * width + 3;
    EXPECT_EQ(raw.texels[4 * shown], 30) << (topFirst ? "top" : "bottom") << " row first";
  }
}

// The formats decoded row by row tell the load every row as it arrives,
// the top row first (a bottom-up file all of them at the end), so that the
// blocks begin before the decode ends: through the table, as the load
// calls them.
TEST(ImageFormatsTest, RowByRowDecodesTellEveryRow) {
  const unsigned width = 5, height = 9;
  std::string rgb, rgbe;
  for (unsigned i = 0; i < width * height; ++i) {
    rgb += {char(i * 5), char(255 - i * 5), char(i % 7 * 30)};
    rgbe += {char(i * 5), char(255 - i * 5), char(i % 7 * 30), char(128)};
  }
  std::string pngRows;
  for (unsigned y = 0; y < height; ++y) pngRows += '\0' + rgb.substr(std::size_t(y) * width * 3, width * 3);
  std::vector<float> light;
  for (unsigned char c : rgb) light.push_back(c / 255.0f);
  std::string pam = "P7\nWIDTH 5\nHEIGHT 9\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  for (unsigned i = 0; i < width * height; ++i) pam += rgb.substr(std::size_t(i) * 3, 3) + char(i * 3);
  std::string bgr;
  for (std::size_t i = 0; i < rgb.size(); i += 3) bgr += {rgb[i + 2], rgb[i + 1], rgb[i]};
  std::string pgm;
  for (unsigned i = 0; i < width * height; ++i) pgm += " " + std::to_string(i);
  const std::string hdrHeader = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n";
  const struct {
    const char* name;
    std::string file;
    ImageType type;
    unsigned channels;
  } cases[] = {
      {"PNG", pngFileOf(width, height, 8, 2, false, "", pngRows), ImageType::Png, 3},
      {"JPEG", colourJpeg(width, height, rgb, JpegShape()), ImageType::Jpeg, 3},
      {"OpenEXR", exrBytes(width, height, "RGB", light, true, 3), ImageType::Exr, 3},
      {"raw PPM", "P6\n5 9\n255\n" + rgb, ImageType::Pnm, 3},
      {"ASCII PGM", "P2 5 9 255" + pgm, ImageType::Pnm, 3},
      {"PAM with alpha", pam, ImageType::Pnm, 4},
      {"PBM bitmap", "P4\n5 9\n" + std::string(height, '\xA8'), ImageType::Pnm, 3},
      {"TIFF strips", tiffBytes(TiffLayout(), width, height, rgb), ImageType::Tiff, 3},
      {"TIFF planes of strips of 4 rows", tiffBytes([] { TiffLayout l; l.planar = 2; l.rowsPerStrip = 4; return l; }(), width, height, rgb), ImageType::Tiff, 3},
      {"TIFF tiles", tiffBytes([] { TiffLayout l; l.tiled = true; return l; }(), width, height, rgb), ImageType::Tiff, 3},
      {"TIFF stored from the bottom", tiffBytes([] { TiffLayout l; l.orientation = 4; return l; }(), width, height, rgb), ImageType::Tiff, 3},
      {"TIFF with alpha", tiffBytes([] { TiffLayout l; l.samples = 4; l.extra = 2; return l; }(), width, height, pam.substr(pam.size() - width * height * 4)), ImageType::Tiff, 4},
      {"TGA, top row first", tgaFile(width, height, bgr, true, {}), ImageType::Tga, 3},
      {"TGA, bottom row first", tgaFile(width, height, bgr, false, {}), ImageType::Tga, 3},
      {"HDR, top row first", hdrHeader + "-Y 9 +X 5\n" + rgbe, ImageType::Hdr, 3},
      {"HDR, bottom row first", hdrHeader + "+Y 9 +X 5\n" + rgbe, ImageType::Hdr, 3},
      {"BMP of 16-bit texels, bottom row first", bmpFile(width, height, 40, 16, 0, false, {}, {}, std::string(std::size_t(height) * 12, '\x5A')), ImageType::Bmp, 4},
      {"DDS of texels", uncompressedDds({{solidLevel(width, height, 10, 20, 30)}}), ImageType::Dds, 4},
  };
  for (const auto& c : cases) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.file.data());
    CheckedImage checked;
    ASSERT_TRUE(checkImage(c.type, bytes, c.file.size(), checked)) << c.name;
    ToldRows told;
    LoadedImage loaded;
    const DecodeCall call{bytes, c.file.size(), checked, false, &told, nullptr};
    ASSERT_EQ(imageFormatOf(c.type)->decode(call, loaded), OwnDecode::Decoded) << c.name;
    ASSERT_EQ(loaded.faces.size(), 1u) << c.name;
    EXPECT_EQ(loaded.faces[0].layout.channels, c.channels) << c.name;
    EXPECT_EQ(told.events, (std::vector<std::string>{"started 5x9", "done"})) << c.name;
    EXPECT_EQ(told.rows, height) << c.name;
    EXPECT_TRUE(told.rising) << c.name;
  }
}
