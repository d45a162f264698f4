// Tests of the DDS writer: DevIL's own header, the exact size, and files DevIL loads back as written.
#include "encode/dds_header.h"
#include "reference_encoder.h"

#include <string>
#include <vector>

#include <IL/il.h>
#include <IL/ilu.h>
#include <gtest/gtest.h>

#include "format/dds_format.h"
#include "devil_leaks.h"
#include "test_images.h"
#include "image/mipmaps.h"

namespace {

// Checks the tool's DDS files against DevIL from both sides. One image goes through encodeDds and
// through DevIL's own writer, and the header bytes and file sizes are compared; the tool's file is
// then loaded by DevIL, which reports the shape it found. Cube maps need arithmetic on top of
// that, since DevIL's file holds a single face. DevIL keeps its bound image and its settings as
// global state, so the helpers bind and configure before they save, load or query.
const std::size_t HEADER_BYTES = dds::FILE_HEADER_SIZE;

// Byte offsets from the start of the file, the end exclusive: two 32-bit fields at 108 and 112.
const std::size_t CAPS_AT = 108;  // caps and caps2, the fields a cube map adds to
const std::size_t CAPS_END = 116;

struct DevilDds {
  std::vector<unsigned char> bytes;
  unsigned levels = 0;
};

// What DevIL itself writes for `top` in `format`, with its own mipmaps or none.
DevilDds devilDds(const RgbaImage& top, ILint format, bool mipmaps) {
  ilInit();
  iluInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  EXPECT_TRUE(ilTexImage(top.width, top.height, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE,
                         const_cast<unsigned char*>(top.texels.data())));
  if (mipmaps) {
    EXPECT_TRUE(iluBuildMipmaps());
  }
  DevilDds dds;
  // DevIL counts only the levels below the top one, hence the 1 added.
  dds.levels = static_cast<unsigned>(ilGetInteger(IL_NUM_MIPMAPS)) + 1;
  ilSetInteger(IL_DXTC_FORMAT, format);
  // 16 MiB is ample for the largest case, 1023x517 with 16-byte blocks, whose top level takes 256
  // x 130 x 16 = 532480 bytes. The second resize trims the buffer to the byte count ilSaveL
  // returns.
  dds.bytes.resize(1 << 24);
  dds.bytes.resize(ilSaveL(IL_DDS, dds.bytes.data(), static_cast<ILuint>(dds.bytes.size())));
  ilBindImage(image);
  ilDeleteImage(image);
  return dds;
}

// The seed is XORed into the red byte of each texel, so different seeds give faces of different
// content and one shape; seed 0 leaves the picture as it is. This happens before the mipmaps are
// built, so the lower levels follow from the changed top.
MipChain chainOf(unsigned width, unsigned height, bool mipmaps, unsigned seed) {
  MipChain chain(1);
  chain[0].width = width;
  chain[0].height = height;
  const std::vector<unsigned char> texels = photoTexels(width, height);
  chain[0].texels.assign(texels.begin(), texels.end());
  for (std::size_t i = 0; i < chain[0].texels.size(); i += 4) chain[0].texels[i] ^= seed;
  if (mipmaps) {
    EXPECT_TRUE(buildMipChain(chain));
  }
  return chain;
}

struct Loaded {
  bool ok = false;
  // The mipmaps exclude the top level, as DevIL counts them, while faces is the full count.
  ILint width = 0, height = 0, mipmaps = 0, faces = 0, format = 0;
};

Loaded loadBack(const std::vector<unsigned char>& dds) {
  ilInit();
  // Set before the load: DevIL must keep the compressed data for the query of its format below to
  // have an answer.
  ilSetInteger(IL_KEEP_DXTC_DATA, IL_TRUE);
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  Loaded loaded;
  const DevilLeaksIgnored leaks;
  loaded.ok = ilLoadL(IL_DDS, dds.data(), static_cast<ILuint>(dds.size())) != IL_FALSE;
  loaded.width = ilGetInteger(IL_IMAGE_WIDTH);
  loaded.height = ilGetInteger(IL_IMAGE_HEIGHT);
  loaded.mipmaps = ilGetInteger(IL_NUM_MIPMAPS);
  loaded.faces = ilGetInteger(IL_NUM_FACES) + 1;
  loaded.format = ilGetInteger(IL_DXTC_DATA_FORMAT);
  ilDeleteImage(image);
  // DevIL queues its errors, so they are drained here lest a later call find them.
  while (ilGetError() != IL_NO_ERROR) {
  }
  return loaded;
}

}  // namespace

TEST(DdsFileTest, HeadersAndSizesAreDevILsAndDevILLoadsTheFilesBack) {
  const struct {
    unsigned width, height;
  } sizes[] = {{1, 1}, {1, 7}, {5, 3}, {64, 48}, {256, 256}, {1023, 517}};
  const struct {
    DxtFormat format;
    ILint devil;
  } formats[] = {{DxtFormat::Dxt1, IL_DXT1}, {DxtFormat::Dxt3, IL_DXT3}, {DxtFormat::Dxt5, IL_DXT5}};
  for (const auto& size : sizes) {
    for (const auto& format : formats) {
      for (const bool mipmaps : {false, true}) {
        const std::string what = std::to_string(size.width) + "x" + std::to_string(size.height) +
                                 " format " + std::to_string(format.devil) +
                                 (mipmaps ? " with mipmaps" : " without");
        const std::vector<MipChain> faces = {chainOf(size.width, size.height, mipmaps, 0)};
        const DevilDds devil = devilDds(faces[0][0], format.devil, mipmaps);
        ASSERT_EQ(faces[0].size(), devil.levels) << what;
        std::vector<unsigned char> dds;
        ASSERT_TRUE(encodeDds(faces, format.format, dds)) << what;
        // The iterators below reach HEADER_BYTES into the file, so a shorter one has to end the
        // test here.
        ASSERT_GE(devil.bytes.size(), HEADER_BYTES) << what;
        EXPECT_EQ(std::vector<unsigned char>(dds.begin(), dds.begin() + HEADER_BYTES),
                  std::vector<unsigned char>(devil.bytes.begin(), devil.bytes.begin() + HEADER_BYTES))
            << what;
        EXPECT_EQ(dds.size(), devil.bytes.size()) << what;

        const Loaded loaded = loadBack(dds);
        EXPECT_TRUE(loaded.ok) << what;
        EXPECT_EQ(loaded.width, ILint(size.width)) << what;
        EXPECT_EQ(loaded.height, ILint(size.height)) << what;
        EXPECT_EQ(loaded.mipmaps + 1, ILint(faces[0].size())) << what;
        EXPECT_EQ(loaded.faces, 1) << what;
        EXPECT_EQ(loaded.format, format.devil) << what;
      }
    }
  }
}

// DevIL writes only the first face of a cube map; the tool's header is that
// one with the cube-map caps, and all six faces follow it.
TEST(DdsFileTest, ACubeMapHoldsSixFacesBehindDevILsHeaderWithTheCubeCaps) {
  for (const bool mipmaps : {false, true}) {
    std::vector<MipChain> faces;
    // Seeds 0, 40 and so on to 200 fit a byte and make each face differ.
    for (unsigned face = 0; face < 6; ++face) faces.push_back(chainOf(64, 48, mipmaps, face * 40));
    const DevilDds devil = devilDds(faces[0][0], IL_DXT5, mipmaps);
    std::vector<unsigned char> dds;
    ASSERT_TRUE(encodeDds(faces, DxtFormat::Dxt5, dds)) << mipmaps;
    for (std::size_t i = 0; i < HEADER_BYTES; ++i) {
      // The caps fields differ from DevIL's by design and are checked on their own below.
      if (i >= CAPS_AT && i < CAPS_END) continue;
      EXPECT_EQ(dds[i], devil.bytes[i]) << "byte " << i << (mipmaps ? " with mipmaps" : "");
    }
    const std::vector<unsigned char> caps(dds.begin() + CAPS_AT, dds.begin() + CAPS_END);
    // COMPLEX and TEXTURE, MIPMAP with mipmaps; CUBEMAP and its six faces.
    const unsigned char mipmap = mipmaps ? 0x40 : 0x00;
    // Little-endian, so with mipmaps caps reads 0x00401008, and caps2 is 0x0000FE00.
    const std::vector<unsigned char> expected = {0x08, 0x10, mipmap, 0, 0x00, 0xFE, 0, 0};
    EXPECT_EQ(caps, expected);
    // DevIL's file less its header is one face's data. Without mipmaps that is 16 x 12 x 16 = 3072
    // bytes, so six faces take 18432 after the header.
    EXPECT_EQ(dds.size(), HEADER_BYTES + 6 * (devil.bytes.size() - HEADER_BYTES));
    const Loaded loaded = loadBack(dds);
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.faces, 6);
    EXPECT_EQ(loaded.mipmaps + 1, ILint(faces[0].size()));
  }
}

TEST(DdsFileTest, FacesOfDifferentShapesAreRefused) {
  std::vector<unsigned char> dds;
  EXPECT_FALSE(encodeDds({}, DxtFormat::Dxt1, dds));
  EXPECT_FALSE(encodeDds({chainOf(8, 8, false, 0), chainOf(8, 8, false, 0)}, DxtFormat::Dxt1, dds));
  std::vector<MipChain> cube(6, chainOf(8, 8, true, 0));
  // Face 3 keeps the same 8x8 top but has one level where the others have a full chain, so only
  // the level count can get it refused.
  cube[3] = chainOf(8, 8, false, 0);
  EXPECT_FALSE(encodeDds(cube, DxtFormat::Dxt1, dds));
}
