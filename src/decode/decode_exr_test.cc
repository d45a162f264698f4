// Tests of the OpenEXR check and decode through tinyexr: files written here of every compression, premultiplied colour, grey, and damaged files refused.
#include "decode/decode_exr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tinyexr.h>

#include "check_and_decode.h"
#include "exr_writer.h"
#include "format/byte_view.h"

namespace {

bool decode(const std::string& file, RgbaImage& image) {
  return checkAndDecode("x.exr", file, ImageType::Exr, image);
}

// Light 1.0, 0.5 and 4.0, and half white at half alpha, premultiplied.
const std::vector<float> RGBA = {1, 1, 1, 1, 0.5f, 0.5f, 0.5f, 1, 4, 0, 0, 1, 0.25f, 0.25f, 0.25f, 0.5f};
const std::vector<unsigned> SHOWN = {255, 255, 255, 255, 188, 188, 188, 255,
                                     255, 0, 0, 255, 188, 188, 188, 128};

bool checks(const std::string& file) {
  CheckedImage checked;
  return checkImage(ImageType::Exr, reinterpret_cast<const unsigned char*>(file.data()), file.size(),
                    checked);
}

// `file` with a "type" attribute of `type` first among its attributes: the
// header grows, so its chunks' offsets no longer hold, but the header is
// what is refused.
std::string withType(const std::string& file, const std::string& type) {
  std::string attribute = std::string("type\0string\0", 12);
  for (int i = 0; i < 4; ++i) attribute += static_cast<char>(type.size() >> (8 * i));
  return file.substr(0, 8) + attribute + type + file.substr(8);
}

}  // namespace

TEST(DecodeExrTest, EveryCompressionGivesItsLightAsSrgb) {
  for (int compression : {TINYEXR_COMPRESSIONTYPE_NONE, TINYEXR_COMPRESSIONTYPE_RLE,
                          TINYEXR_COMPRESSIONTYPE_ZIPS, TINYEXR_COMPRESSIONTYPE_ZIP,
                          TINYEXR_COMPRESSIONTYPE_PIZ}) {
    for (bool half : {true, false}) {
      RgbaImage image;
      ASSERT_TRUE(decode(exrBytes(2, 2, "RGBA", RGBA, half, compression), image))
          << "compression " << compression << (half ? ", half" : ", float");
      EXPECT_EQ(std::vector<unsigned>(image.texels.begin(), image.texels.end()), SHOWN)
          << "compression " << compression << (half ? ", half" : ", float");
    }
  }
  // One channel is grey, opaque.
  RgbaImage grey;
  ASSERT_TRUE(decode(exrBytes(2, 1, "Y", {0.5f, 0}, true, TINYEXR_COMPRESSIONTYPE_ZIP), grey));
  EXPECT_EQ(std::vector<unsigned>(grey.texels.begin(), grey.texels.end()),
            (std::vector<unsigned>{188, 188, 188, 255, 0, 0, 0, 255}));
}

// `file` with its lineOrder attribute `order`: 1 decreasing Y, 2 random
// (tiles only). The chunks' order in the file is free; each names its place.
std::string withLineOrder(std::string file, char order) {
  const std::string name("lineOrder\0lineOrder\0", 20);
  const std::size_t at = file.find(name);
  if (at == std::string::npos) return "";
  file[at + name.size() + 4] = order;
  return file;
}

TEST(DecodeExrTest, TilesAndEveryLineOrderGiveTheTexelsOfScanlines) {
  // 5x19 in tiles of 2: the right column and the bottom row of tiles are
  // cut; ZIP's chunks of 16 lines leave a short last one.
  const unsigned width = 5, height = 19;
  std::vector<float> samples;
  for (unsigned i = 0; i < width * height; ++i) {
    const float alpha = (i % 4 + 1) / 4.0f;
    for (float light : {i / 94.0f, 1 - i / 94.0f, i % 3 / 2.0f}) samples.push_back(light * alpha);
    samples.push_back(alpha);
  }
  for (int compression : {TINYEXR_COMPRESSIONTYPE_NONE, TINYEXR_COMPRESSIONTYPE_ZIP,
                          TINYEXR_COMPRESSIONTYPE_PIZ}) {
    const std::string lines = exrBytes(width, height, "RGBA", samples, true, compression);
    const std::string tiles = exrBytes(width, height, "RGBA", samples, true, compression, 2);
    RgbaImage expected;
    ASSERT_TRUE(decode(lines, expected)) << "compression " << compression;
    const struct {
      const char* name;
      std::string file;
    } cases[] = {
        {"scanlines, decreasing Y", withLineOrder(lines, 1)},
        {"tiles", tiles},
        {"tiles, decreasing Y", withLineOrder(tiles, 1)},
        {"tiles, random Y", withLineOrder(tiles, 2)},
    };
    for (const auto& c : cases) {
      RgbaImage image;
      ASSERT_TRUE(decode(c.file, image)) << c.name << ", compression " << compression;
      EXPECT_EQ(image.texels, expected.texels) << c.name << ", compression " << compression;
    }
  }
}

// Unsigned 32-bit samples span 0 to 1, as TIFF's do: grey of 0, a quarter
// and all ones, each written as tinyexr stores it.
TEST(DecodeExrTest, UnsignedSamplesSpanTheirRange) {
  std::vector<std::uint32_t> samples = {0, 0x40000000u, 0xFFFFFFFFu};
  unsigned char* planes[1] = {reinterpret_cast<unsigned char*>(samples.data())};
  EXRChannelInfo channel;
  std::memset(&channel, 0, sizeof channel);
  channel.name[0] = 'Y';
  int type = TINYEXR_PIXELTYPE_UINT;
  EXRImage source;
  InitEXRImage(&source);
  source.num_channels = 1;
  source.images = planes;
  source.width = 3;
  source.height = 1;
  EXRHeader header;
  InitEXRHeader(&header);
  header.num_channels = 1;
  header.channels = &channel;
  header.pixel_types = &type;
  header.requested_pixel_types = &type;
  header.compression_type = TINYEXR_COMPRESSIONTYPE_ZIP;
  unsigned char* memory = nullptr;
  const char* error = nullptr;
  const std::size_t size = SaveEXRImageToMemory(&source, &header, &memory, &error);
  if (error != nullptr) FreeEXRErrorMessage(error);
  ASSERT_GT(size, 0u);
  const std::string file(reinterpret_cast<const char*>(memory), size);
  std::free(memory);
  RgbaImage image;
  ASSERT_TRUE(decode(file, image));
  EXPECT_EQ(std::vector<unsigned>(image.texels.begin(), image.texels.end()),
            (std::vector<unsigned>{0, 0, 0, 255, 137, 137, 137, 255, 255, 255, 255, 255}));
}

TEST(DecodeExrTest, DamagedFilesAreRefused) {
  const std::string sound = exrBytes(2, 2, "RGBA", RGBA, true, TINYEXR_COMPRESSIONTYPE_ZIP);
  const std::string tiled = exrBytes(2, 2, "RGBA", RGBA, true, TINYEXR_COMPRESSIONTYPE_ZIP, 2);
  RgbaImage decoded;
  ASSERT_TRUE(decode(sound, decoded));  // so that each case fails by its damage
  ASSERT_TRUE(decode(tiled, decoded));
  // A type that agrees passes the check (the chunks' offsets then fail).
  EXPECT_TRUE(checks(withType(sound, "scanlineimage")));
  EXPECT_TRUE(checks(withType(tiled, "tiledimage")));
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"cut in its header", sound.substr(0, 40)},
      {"cut in its scanlines", sound.substr(0, sound.size() - 8)},
      {"two channels, neither RGB", exrBytes(2, 2, "XY", std::vector<float>(8, 0.5f), true, 0)},
      {"wider than any texture", exrBytes(16385, 1, "Y", std::vector<float>(16385, 0.5f), true, 0)},
      {"a version of 3", [&] { std::string b = sound; b[4] = 3; return b; }()},
      // Headers tinyexr asserts on: given to it, they would end the process.
      {"a tiles attribute of 8 bytes", [&] {
         std::string b = tiled;
         const std::size_t at = b.find(std::string("tiles\0tiledesc\0", 15)) + 15;
         b[at] = 8;
         b.erase(at + 4, 1);
         return b;
       }()},
      {"tiles of side 0", [&] {
         std::string b = tiled;
         const std::size_t at = b.find(std::string("tiles\0tiledesc\0", 15)) + 15 + 4;
         b.replace(at, 8, std::string(8, '\0'));
         return b;
       }()},
      {"a tile's offset of 0", [&] {
         // The one tile's chunk follows its offset's 8 bytes.
         std::string b = tiled;
         const ByteView view{reinterpret_cast<const unsigned char*>(b.data()), b.size()};
         for (std::size_t at = 8; at + 8 <= b.size(); ++at) {
           std::uint64_t offset = 0;
           if (view.le64(at, offset) && offset == at + 8) {
             b.replace(at, 8, std::string(8, '\0'));
             break;
           }
         }
         return b;
       }()},
      {"a type of deep scanlines", withType(sound, "deepscanline")},
      {"a type of tiles without them", withType(sound, "tiledimage")},
      {"a type of scanlines with tiles", withType(tiled, "scanlineimage")},
      {"a channel of sample type 3", [&] {
         std::string b = sound;
         b[b.find(std::string("chlist\0", 7)) + 7 + 4 + 2] = 3;  // its size, then "A\0"
         return b;
       }()},
  };
  for (const auto& c : cases) {
    RgbaImage image;
    EXPECT_FALSE(decode(c.file, image)) << c.name;
  }
  for (const char* type : {"deepscanline", "tiledimage", "other"}) {
    EXPECT_FALSE(checks(withType(sound, type))) << type;
  }
  // Refused by the check itself, which tinyexr might otherwise misread.
  const auto tileOffsetAt = [&](std::uint64_t offset) {
    std::string b = tiled;
    const ByteView view{reinterpret_cast<const unsigned char*>(b.data()), b.size()};
    for (std::size_t at = 8; at + 8 <= b.size(); ++at) {
      std::uint64_t stored = 0;
      if (view.le64(at, stored) && stored == at + 8) {
        for (int i = 0; i < 8; ++i) b[at + i] = static_cast<char>(offset >> (8 * i));
        break;
      }
    }
    return b;
  };
  const struct {
    const char* name;
    std::string file;
  } checked[] = {
      {"a tile's offset at the file's end", tileOffsetAt(tiled.size())},
      {"a channel sampled every second row", [&] {
         std::string b = sound;
         // After the list's size: "A\0", the type, linearity and reserved
         // bytes, the x sampling, then the y sampling.
         b[b.find(std::string("chlist\0", 7)) + 7 + 4 + 2 + 4 + 4 + 4] = 2;
         return b;
       }()},
      {"2048x2048 texels in a few hundred bytes", [&] {
         std::string b = sound;
         const std::size_t at = b.find(std::string("dataWindow\0box2i\0", 17)) + 17 + 4;
         b[at + 8] = b[at + 12] = static_cast<char>(0xFF);  // the last column and row: 2047
         b[at + 9] = b[at + 13] = 7;
         return b;
       }()},
  };
  for (const auto& c : checked) EXPECT_FALSE(checks(c.file)) << c.name;
  EXPECT_TRUE(checks(tileOffsetAt(tiled.size() - 1))) << "an offset of the last byte is within the file";
}
