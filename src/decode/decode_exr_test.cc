// Tests of the OpenEXR check and decode: files written here by the library in every compression, tiles, levels, parts and line orders, premultiplied colour, grey, luminance and chroma, and damaged files refused.
#include "decode/decode_exr.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check_and_decode.h"
#include "exr_writer.h"
#include "format/byte_view.h"
#include "format/exr_layout.h"
#include "told_rows.h"
#include "byte_writer.h"

namespace {

bool decode(const std::string& file, RgbaImage& image) {
  return checkAndDecode("x.exr", file, ImageType::Exr, image);
}

bool checks(const std::string& file) {
  CheckedImage checked;
  return checkImage(ImageType::Exr, reinterpret_cast<const unsigned char*>(file.data()), file.size(),
                    checked);
}

// Light 1.0, 0.5 and 4.0, and half white at half alpha, premultiplied.
const std::vector<float> RGBA = {1, 1, 1, 1, 0.5f, 0.5f, 0.5f, 1, 4, 0, 0, 1, 0.25f, 0.25f, 0.25f, 0.5f};
const std::vector<unsigned> SHOWN = {255, 255, 255, 255, 188, 188, 188, 255,
                                     255, 0, 0, 255, 188, 188, 188, 128};

std::vector<unsigned> texelsOf(const RgbaImage& image) {
  return std::vector<unsigned>(image.texels.begin(), image.texels.end());
}

// OpenEXR's numbers of its compressions, and whether each keeps halves.
const struct {
  int number;
  const char* name;
  bool lossless;
} COMPRESSIONS[] = {{0, "none", true},  {1, "RLE", true},   {2, "ZIPS", true}, {3, "ZIP", true},
                    {4, "PIZ", true},   {5, "PXR24", true}, {6, "B44", false}, {7, "B44A", false},
                    {8, "DWAA", false}, {9, "DWAB", false}};

// Where the value of attribute `name` of type `type` begins in `file`.
std::size_t valueAt(const std::string& file, const std::string& name, const std::string& type) {
  const std::string key = name + '\0' + type + '\0';
  const std::size_t at = file.find(key);
  return at == std::string::npos ? std::string::npos : at + key.size() + 4;
}

// Where the zero byte that ends the header of the single-part `file` lies.
std::size_t headerEndOf(const std::string& file) {
  std::size_t at = 8;
  while (at < file.size() && file[at] != '\0') {
    at = file.find('\0', file.find('\0', at) + 1) + 1;  // after the name and the type
    std::uint32_t length = 0;
    if (!ByteView{reinterpret_cast<const unsigned char*>(file.data()), file.size()}.le32(at, length)) break;
    at += 4 + length;
  }
  return at;
}

// `file`, of one part and one chunk and no "type" attribute, with "type"
// attributes of `types` at the end of its header, in that order; the
// chunk's offset, after the header, moves with them.
std::string withType(const std::string& file, const std::vector<std::string>& types) {
  std::string attributes;
  for (const std::string& type : types) {
    attributes += std::string("type\0string\0", 12);
    for (int i = 0; i < 4; ++i) attributes += static_cast<char>(type.size() >> (8 * i));
    attributes += type;
  }
  const std::size_t end = headerEndOf(file);
  std::string changed = file.substr(0, end) + attributes + file.substr(end);
  const std::size_t table = end + attributes.size() + 1;
  std::uint64_t offset = 0;
  if (!ByteView{reinterpret_cast<const unsigned char*>(changed.data()), changed.size()}.le64(table, offset)) {
    return "";
  }
  putLittleEndian(changed, table, offset + attributes.size(), 8);
  return changed;
}
std::string withType(const std::string& file, const std::string& type) {
  return withType(file, std::vector<std::string>{type});
}

}  // namespace

TEST(DecodeExrTest, EveryCompressionGivesItsLightAsSrgb) {
  for (const auto& compression : COMPRESSIONS) {
    for (bool half : {true, false}) {
      const std::string name = std::string(compression.name) + (half ? ", half" : ", float");
      RgbaImage image;
      ASSERT_TRUE(decode(exrBytes(2, 2, "RGBA", RGBA, half, compression.number), image)) << name;
      // PXR24 keeps halves but rounds floats to 24 bits; the lossy ones
      // keep these lights within a step of 8 bits.
      const std::vector<unsigned> texels = texelsOf(image);
      for (std::size_t i = 0; i < texels.size(); ++i) {
        const int off = int(texels[i]) - int(SHOWN[i]);
        if (compression.lossless && (half || compression.number != 5)) {
          EXPECT_EQ(off, 0) << name << ", sample " << i;
        } else {
          EXPECT_LE(std::abs(off), 2) << name << ", sample " << i;
        }
      }
    }
  }
}

TEST(DecodeExrTest, GreyAndLuminanceChromaShowAsRgb) {
  const struct {
    const char* name;
    std::string file;
    std::vector<unsigned> shown;
  } cases[] = {
      {"one channel, opaque", exrBytes(2, 1, "Z", {0.5f, 0}, true, 3), {188, 188, 188, 255, 0, 0, 0, 255}},
      {"Y and A", exrBytes(2, 1, "YA", {0.5f, 1, 0.125f, 0.25f}, true, 3),
       {188, 188, 188, 255, 188, 188, 188, 64}},
      {"Y beside other channels", exrBytes(2, 1, "YZ", {0.5f, 9, 0, 9}, true, 3),
       {188, 188, 188, 255, 0, 0, 0, 255}},
  };
  for (const auto& c : cases) {
    RgbaImage image;
    ASSERT_TRUE(decode(c.file, image)) << c.name;
    EXPECT_EQ(texelsOf(image), c.shown) << c.name;
  }
  // Chroma is stored at a quarter of the texels, so a flat colour keeps
  // its light within a step; alpha is stored whole.
  for (bool alpha : {false, true}) {
    std::vector<float> rgba;
    for (int i = 0; i < 6 * 4; ++i) rgba.insert(rgba.end(), {0.5f * 0.5f, 0.2f * 0.5f, 0.05f * 0.5f, 0.5f});
    if (!alpha) {
      for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = i % 4 == 3 ? 1 : rgba[i] * 2;
    }
    RgbaImage image;
    ASSERT_TRUE(decode(lumaChromaExrFile(6, 4, rgba, alpha), image)) << alpha;
    for (std::size_t i = 0; i < image.texels.size(); i += 4) {
      EXPECT_NEAR(image.texels[i], 188, 2) << alpha << ", texel " << i / 4;
      EXPECT_NEAR(image.texels[i + 1], 124, 2) << alpha << ", texel " << i / 4;
      EXPECT_NEAR(image.texels[i + 2], 63, 3) << alpha << ", texel " << i / 4;
      EXPECT_EQ(image.texels[i + 3], alpha ? 128 : 255) << alpha << ", texel " << i / 4;
    }
  }
}

// `file` with its lineOrder attribute `order`: 1 decreasing Y, 2 random
// (tiles only). The chunks' order in the file is free; each names its place.
std::string withLineOrder(std::string file, char order) {
  const std::size_t at = valueAt(file, "lineOrder", "lineOrder");
  if (at == std::string::npos) return "";
  file[at] = order;
  return file;
}

TEST(DecodeExrTest, TilesLevelsPartsAndLineOrdersGiveTheTexelsOfScanlines) {
  // 5x19 in tiles of 2: the right column and the bottom row of tiles are
  // cut; ZIP's chunks of 16 lines leave a short last one.
  const unsigned width = 5, height = 19;
  std::vector<float> samples;
  for (unsigned i = 0; i < width * height; ++i) {
    const float alpha = (i % 4 + 1) / 4.0f;
    for (float light : {i / 94.0f, 1 - i / 94.0f, i % 3 / 2.0f}) samples.push_back(light * alpha);
    samples.push_back(alpha);
  }
  for (int compression : {0, 3, 4, 9}) {
    ExrOptions options;
    options.compression = compression;
    const std::string lines = exrFile(width, height, "RGBA", samples, options);
    RgbaImage expected;
    ASSERT_TRUE(decode(lines, expected)) << "compression " << compression;
    const auto with = [&](void (*change)(ExrOptions&)) {
      ExrOptions changed = options;
      change(changed);
      return exrFile(width, height, "RGBA", samples, changed);
    };
    const struct {
      const char* name;
      std::string file;
    } cases[] = {
        {"scanlines, decreasing Y", withLineOrder(lines, 1)},
        {"scanlines written in decreasing Y", with([](ExrOptions& o) { o.order = Imf::DECREASING_Y; })},
        {"a window away from 0", with([](ExrOptions& o) { o.left = -3, o.top = 1000; })},
        {"tiles", with([](ExrOptions& o) { o.tileSide = 2; })},
        {"tiles larger than the image", with([](ExrOptions& o) { o.tileSide = 64; })},
        {"tiles, decreasing Y", withLineOrder(with([](ExrOptions& o) { o.tileSide = 2; }), 1)},
        {"tiles, random Y", with([](ExrOptions& o) { o.tileSide = 2, o.order = Imf::RANDOM_Y; })},
        {"mip-mapped", with([](ExrOptions& o) { o.tileSide = 4, o.levels = Imf::MIPMAP_LEVELS; })},
        {"rip-mapped", with([](ExrOptions& o) { o.tileSide = 4, o.levels = Imf::RIPMAP_LEVELS; })},
        {"the first of two parts", with([](ExrOptions& o) { o.secondPart = true; })},
        {"the first of two tiled parts", with([](ExrOptions& o) { o.secondPart = true, o.tileSide = 3; })},
    };
    for (const auto& c : cases) {
      RgbaImage image;
      ASSERT_TRUE(decode(c.file, image)) << c.name << ", compression " << compression;
      EXPECT_EQ(image.texels, expected.texels) << c.name << ", compression " << compression;
    }
  }
}

// The library decompresses a band's chunks on several threads: the texels
// and the rows told are those of one thread, for scanlines, tiles and
// luminance and chroma, in bands of several chunks and a short last one.
TEST(DecodeExrTest, EveryThreadCountGivesTheTexelsAndRowsOfOne) {
  // Even sides, as chroma's sampling needs; ZIP's chunks of 16 rows and
  // PIZ's of 32 leave a short last band.
  const unsigned width = 38, height = 300;
  std::vector<float> samples;
  for (unsigned i = 0; i < width * height; ++i) {
    const float alpha = (i % 5 + 1) / 5.0f;
    for (float light : {i % 97 / 96.0f, 1 - i % 89 / 88.0f, i % 3 / 2.0f}) samples.push_back(light * alpha);
    samples.push_back(alpha);
  }
  ExrOptions tiled;
  tiled.tileSide = 16;
  ExrOptions piz;
  piz.compression = 4;
  const struct {
    const char* name;
    std::string file;
    bool onThreads;
  } cases[] = {
      {"ZIP scanlines", exrFile(width, height, "RGBA", samples, ExrOptions()), true},
      {"PIZ scanlines", exrFile(width, height, "RGBA", samples, piz), true},
      {"tiles", exrFile(width, height, "RGBA", samples, tiled), true},
      {"luminance and chroma", lumaChromaExrFile(width, height, samples, true), true},
      {"scanlines stored in decreasing Y",
       exrFile(width, height, "RGBA", samples, [] { ExrOptions o; o.order = Imf::DECREASING_Y; return o; }()), false},
  };
  for (const auto& c : cases) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.file.data());
    CheckedImage checked;
    ASSERT_TRUE(checkImage(ImageType::Exr, bytes, c.file.size(), checked)) << c.name;
    const ExrLayout& layout = checked.as<ExrLayout>();
    EXPECT_EQ(layout.chunksReadOnThreads, c.onThreads) << c.name;
    OwnDecoded one, eight;
    one.result = decodeExr(bytes, c.file.size(), layout, one.texels, one.view, &one.told, false, 1);
    eight.result = decodeExr(bytes, c.file.size(), layout, eight.texels, eight.view, &eight.told, false, 8);
    ASSERT_EQ(one.result, OwnDecode::Decoded) << c.name;
    ASSERT_EQ(eight.result, OwnDecode::Decoded) << c.name;
    const std::size_t size = std::size_t(width) * height * one.view.layout.channels;
    EXPECT_TRUE(std::equal(one.texels.data(), one.texels.data() + size, eight.texels.data())) << c.name;
    EXPECT_TRUE(eight.told.rising) << c.name;
    EXPECT_EQ(eight.told.rows, height) << c.name;
    EXPECT_EQ(eight.told.events, one.told.events) << c.name;
  }
}

// Unsigned 32-bit samples span 0 to 1, as TIFF's do: grey of 0, a quarter
// and the largest float below 2^32.
TEST(DecodeExrTest, UnsignedSamplesSpanTheirRange) {
  ExrOptions options;
  options.type = Imf::UINT;
  RgbaImage image;
  ASSERT_TRUE(decode(exrFile(3, 1, "Y", {0, 1073741824.0f, 4294967040.0f}, options), image));
  EXPECT_EQ(texelsOf(image), (std::vector<unsigned>{0, 0, 0, 255, 137, 137, 137, 255, 255, 255, 255, 255}));
}

TEST(DecodeExrTest, DamagedFilesAreRefused) {
  const std::string sound = exrBytes(2, 2, "RGBA", RGBA, true, 3);
  const std::string tiled = exrBytes(2, 2, "RGBA", RGBA, true, 3, 2);
  const std::string raw = exrBytes(4, 4, "RGB", std::vector<float>(48, 0.5f), true, 0);
  RgbaImage decoded;
  ASSERT_TRUE(decode(sound, decoded));  // so that each case fails by its damage
  ASSERT_TRUE(decode(tiled, decoded));
  ASSERT_TRUE(decode(raw, decoded));
  // A type that agrees is read.
  EXPECT_TRUE(decode(withType(sound, "scanlineimage"), decoded));
  EXPECT_TRUE(decode(withType(tiled, "tiledimage"), decoded));
  const auto patched = [](std::string b, std::size_t at, std::uint64_t value, int bytes) {
    putLittleEndian(b, at, value, bytes);
    return b;
  };
  const std::size_t window = valueAt(sound, "dataWindow", "box2i");
  const std::size_t rawWindow = valueAt(raw, "dataWindow", "box2i");
  const std::size_t tiles = valueAt(tiled, "tiles", "tiledesc");
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"cut in its header", sound.substr(0, 40)},
      {"cut in its scanlines", sound.substr(0, sound.size() - 8)},
      {"two channels, neither RGB nor Y", exrBytes(2, 2, "XZ", std::vector<float>(8, 0.5f), true, 0)},
      {"R and G without B", exrBytes(2, 2, "RG", std::vector<float>(8, 0.5f), true, 0)},
      {"wider than any texture", exrBytes(16385, 1, "Y", std::vector<float>(16385, 0.5f), true, 0)},
      {"a version of 3", patched(sound, 4, 3, 1)},
      {"a flag the format lacks", patched(sound, 6, 0x20, 1)},
      {"an attribute longer than the file", patched(sound, window - 4, 1u << 31, 4)},
      {"a data window of other than 16 bytes", patched(sound, window - 4, 12, 4)},
      {"a data window ending before it begins", patched(sound, window + 8, 0xFFFFFFFEu, 4)},
      {"a compression past DWAB", patched(sound, valueAt(sound, "compression", "compression"), 10, 1)},
      {"a tiles attribute of 8 bytes", patched(tiled, tiles - 4, 8, 4)},
      {"tiles of side 0", patched(tiled, tiles, 0, 8)},
      {"a level mode past rip-maps", patched(tiled, tiles + 8, 3, 1)},
      {"a type of deep scanlines", withType(sound, "deepscanline")},
      {"a type of tiles without them", withType(sound, "tiledimage")},
      {"a type of scanlines with tiles", withType(tiled, "scanlineimage")},
      {"a type given twice, the last empty", withType(sound, std::vector<std::string>{"foo", ""})},
      {"a channel of sample type 3", [&] {
         std::string b = sound;
         b[valueAt(b, "channels", "chlist") + 2] = 3;  // after "A\0"
         return b;
       }()},
      {"a channel sampled every second row", [&] {
         std::string b = sound;
         // "A\0", the type, linearity and reserved bytes, the x sampling,
         // then the y sampling.
         b[valueAt(b, "channels", "chlist") + 2 + 4 + 4 + 4] = 2;
         return b;
       }()},
      {"2048x2048 texels in a few hundred bytes", patched(patched(sound, window + 8, 2047, 4), window + 12, 2047, 4)},
      // Uncompressed lines one texel wider than stored: the library would
      // read the next line's samples, or past the file at the last.
      {"uncompressed lines wider than stored", patched(raw, rawWindow + 8, 4, 4)},
      {"uncompressed halves declared float", [&] {
         std::string b = raw;
         b[valueAt(b, "channels", "chlist") + 2] = 2;  // B's type, after "B\0"
         return b;
       }()},
      {"tiles of 65536 a side", patched(patched(tiled, tiles, 65536, 4), tiles + 4, 65536, 4)},
      {"tiles 2^24 high", patched(tiled, tiles + 4, 1u << 24, 4)},
  };
  for (const auto& c : cases) {
    RgbaImage image;
    EXPECT_FALSE(decode(c.file, image)) << c.name;
  }
  for (const char* type : {"deepscanline", "tiledimage", "other", ""}) {
    EXPECT_FALSE(checks(withType(sound, type))) << type;
  }
  // A type given twice holds the last, as in the library.
  EXPECT_TRUE(decode(withType(sound, std::vector<std::string>{"foo", "scanlineimage"}), decoded));
  // A chunk's offset short of the file's end passes; past it, 3.1 refuses
  // the file and 3.3 rebuilds the table: the check refuses it for both.
  const std::size_t table = headerEndOf(sound) + 1;
  std::uint64_t offset = 0;
  ASSERT_TRUE(ByteView({reinterpret_cast<const unsigned char*>(sound.data()), sound.size()}).le64(table, offset));
  EXPECT_TRUE(checks(sound));
  EXPECT_FALSE(checks(patched(sound, table, sound.size(), 8)));
  EXPECT_FALSE(checks(patched(sound, table, table + 7, 8))) << "within the table";
}

// A chunk of ZIP scanlines names the row it begins at; one that names
// another row than its offset's place leaves rows unread, which must give
// the load line rather than texels that differ from run to run.
TEST(DecodeExrTest, AChunkOfAnotherRowIsRefused) {
  std::vector<float> samples(4 * 40 * 3, 0.5f);
  const std::string file = exrBytes(4, 40, "RGB", samples, true, 3);
  RgbaImage image;
  ASSERT_TRUE(decode(file, image));
  // The table of three offsets follows the header's last attribute and
  // its zero byte: the second chunk's row 16 made row 0.
  const std::size_t table = valueAt(file, "screenWindowWidth", "float") + 4 + 1;
  ASSERT_EQ(file[table - 1], '\0');
  const ByteView view{reinterpret_cast<const unsigned char*>(file.data()), file.size()};
  std::uint64_t second = 0;
  ASSERT_TRUE(view.le64(table + 8, second));
  std::uint32_t row = 0;
  ASSERT_TRUE(view.le32(second, row));
  ASSERT_EQ(row, 16u);
  std::string damaged = file;
  putLittleEndian(damaged, second, 0, 4);
  EXPECT_FALSE(decode(damaged, image));
}
