// Tests of the tool's DDS decode: every face of a cube with its chain, exact DXT endpoints, and DXT inputs converted again without drift.
#include "decode/decode_dds.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <squish.h>

#include "bc/dxt_decode.h"
#include "encode/encode_texture.h"
#include "decode/load_image.h"
#include "dds_writer.h"
#include "dxt_levels.h"
#include "format/dds_format.h"

namespace {

// The file through its check and the tool's decode, as the loader takes it.
bool decodeFile(const std::string& file, std::vector<RgbaImage>& faces,
                StoredBlocks* stored = nullptr) {
  LoadedImage loaded;
  if (!loadCheckedBytes("t.dds", reinterpret_cast<const unsigned char*>(file.data()), file.size(),
                        0, loaded)) {
    return false;
  }
  faces = std::move(loaded.decoded);
  // One face of texels is decoded row by row into the loaded texels.
  if (faces.empty()) {
    for (const LevelView& face : loaded.faces) {
      faces.emplace_back();
      readRows(face, 0, face.height, faces.back());
    }
  }
  if (stored != nullptr) *stored = std::move(loaded.stored);
  return !faces.empty();
}

const unsigned char* asBytes(const std::string& bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

// The colour of each texel of `level`, as one value, when all are the same.
bool allTexelsAre(const RgbaImage& level, std::vector<unsigned> rgba) {
  // An image without texels passes, as nothing in it differs, so callers that need texels must
  // check the size themselves.
  for (std::size_t i = 0; i < level.texels.size(); i += 4) {
    if (std::vector<unsigned>(level.texels.begin() + i, level.texels.begin() + i + 4) != rgba) {
      return false;
    }
  }
  return true;
}

// The top bits fill the low ones, so both ends of the range are reached: 31 gives 248 | 7 = 255,
// and 20 gives 160 | 5 = 165.
unsigned widened5(unsigned v) { return v << 3 | v >> 2; }
// Six bits need only two more: 40 gives 160 | 2 = 162, and 63 gives 252 | 3 = 255.
unsigned widened6(unsigned v) { return v << 2 | v >> 4; }

}  // namespace

// Runs the same cube layout once as plain texels and once as DXT1 blocks, since the decode takes a
// separate path for each.
TEST(DecodeDdsTest, EachCubeFaceIsReadAfterTheWholeChainOfTheFaceBefore) {
  // 8x8 faces with four levels each: every face's top a colour of its own,
  // its lower levels another, so that a face read at the wrong place shows.
  std::vector<std::vector<ImageLevel>> texelFaces;
  std::vector<std::vector<std::string>> blockFaces;
  for (unsigned face = 0; face < 6; ++face) {
    std::vector<ImageLevel> chain;
    std::vector<std::string> blocks;
    // Sides run 8, 4, 2, 1; halving 1 as an integer gives 0, which ends the loop.
    for (unsigned side = 8, level = 0; side >= 1; side /= 2, ++level) {
      // Tops take 0, 40 and so on up to 200, which fits a byte and stays clear of the 250 that
      // marks the lower levels.
      const unsigned char value = static_cast<unsigned char>(level == 0 ? 40 * face : 250);
      chain.push_back(solidLevel(side, side, value, 7, 255 - value));
      std::string levelBlocks;
      // Sides round up to whole blocks: 8 gives 2 by 2, while 4, 2 and 1 give a single block.
      for (unsigned b = 0; b < (side + 3) / 4 * ((side + 3) / 4); ++b) {
        // Endpoints are given in 5, 6 and 5 bits, so red reaches 25 at face 5 and blue falls to 6;
        // the lower levels are white.
        levelBlocks += level == 0 ? solidDxt1Block(5 * face, 7, 31 - 5 * face) : solidDxt1Block(31, 63, 31);
      }
      blocks.push_back(levelBlocks);
    }
    texelFaces.push_back(chain);
    blockFaces.push_back(blocks);
  }
  const struct {
    const char* what;
    std::string file;
  } cases[] = {{"A8R8G8B8", uncompressedDds(texelFaces)}, {"DXT1", blockDds("DXT1", 8, 8, blockFaces)}};
  for (const auto& c : cases) {
    std::vector<RgbaImage> faces;
    ASSERT_TRUE(decodeFile(c.file, faces)) << c.what;
    ASSERT_EQ(faces.size(), 6u) << c.what;
    for (unsigned face = 0; face < 6; ++face) {
      ASSERT_EQ(faces[face].width, 8u) << c.what;
      // DXT1 colours come back widened from their 5 and 6 bits, so face 1 is 41, 28, 214, while
      // the uncompressed texels come back as written. The name is compared as a std::string
      // because comparing the pointers would not compare the text.
      const std::vector<unsigned> expected =
          std::string(c.what) == "DXT1"
              ? std::vector<unsigned>{widened5(5 * face), widened6(7), widened5(31 - 5 * face), 255}
              : std::vector<unsigned>{40 * face, 7, 255 - 40 * face, 255};
      EXPECT_TRUE(allTexelsAre(faces[face], expected)) << c.what << ", face " << face;
    }
  }
}

TEST(DecodeDdsTest, DxtEndpointsWidenEvery5And6BitValueByRepeatingItsTopBits) {
  // Red and blue run through all 32 values, green through all 64.
  for (unsigned v = 0; v < 64; ++v) {
    // The remainder keeps red within 5 bits while green runs on to 63, so red and blue pass
    // through their range twice.
    const std::string block = solidDxt1Block(v % 32, v, 31 - v % 32);
    RgbaImage level;
    decompressDxtLevel(asBytes(block), 4, 4, DxtFormat::Dxt1, level);
    EXPECT_TRUE(allTexelsAre(level, {widened5(v % 32), widened6(v), widened5(31 - v % 32), 255}))
        << "5-bit " << v % 32 << ", 6-bit " << v << " decode as " << int(level.texels[0]) << ","
        << int(level.texels[1]) << "," << int(level.texels[2]);
  }
}

TEST(DecodeDdsTest, ADxt1InputConvertedToDxt1AgainKeepsItsTexels) {
  // 6-bit green 40 is 162; a decode that widens it otherwise moves it a
  // step at each conversion.
  std::string blocks;
  // Four blocks of 4x4 texels cover the 8x8 level.
  for (int b = 0; b < 4; ++b) blocks += solidDxt1Block(20, 40, 10);
  const std::string file = blockDds("DXT1", 8, 8, {{blocks}});
  std::vector<RgbaImage> faces;
  ASSERT_TRUE(decodeFile(file, faces));
  // Checked before the conversion, so that a wrong first decode is not mistaken for drift: 20
  // widens to 165 and 10 to 82.
  ASSERT_TRUE(allTexelsAre(faces[0], {widened5(20), 162, widened5(10), 255}));
  FileBytes dds;
  // No stored blocks are handed over, so the encoder has to find these endpoints from the texels
  // alone.
  ASSERT_EQ(encodeTexture({viewOf(faces[0])}, false, DxtFormat::Dxt1, dds), Encoded::Done);
  RgbaImage again;
  decompressDxtLevel(dds.data() + dds::FILE_HEADER_SIZE, 8, 8, DxtFormat::Dxt1, again);
  EXPECT_EQ(again.texels, faces[0].texels);
}

namespace {

// `count` blocks of `blockBytes` pseudo-random bytes: DXT1 ones of both
// modes, DXT5 ones of both alpha modes.
std::string randomBlocks(std::size_t count, std::size_t blockBytes, unsigned seed) {
  std::string bytes(count * blockBytes, '\0');
  for (char& byte : bytes) {
    // Unsigned arithmetic wraps, so a given seed yields the same bytes on each run and a failure
    // can be repeated.
    seed = seed * 1103515245 + 12345;
    // Takes bits 16 to 23, because the lowest bits of such a generator repeat after a short cycle.
    byte = static_cast<char>(seed >> 16);
  }
  return bytes;
}

// A 64x64 DDS file in `fourCC` whose levels are random blocks: the full
// chain, or the top level alone.
std::string randomBlockDds(const char* fourCC, std::size_t blockBytes, bool chain) {
  std::vector<std::string> levels;
  // The seed moves on with the level, so a lower level does not merely repeat the start of the top
  // one.
  for (unsigned side = 64, seed = 1; side >= 1; side /= 2, ++seed) {
    // A 64x64 level holds 16 by 16 blocks, 256 in all; the full chain has seven levels.
    levels.push_back(randomBlocks(((side + 3) / 4) * ((side + 3) / 4), blockBytes, seed));
    if (!chain) break;
  }
  return blockDds(fourCC, 64, 64, {levels});
}

// The file the converter writes for the DDS file `file` at `format`.
FileBytes convertDds(const std::string& file, DxtFormat format, bool mipmaps) {
  std::vector<RgbaImage> faces;
  StoredBlocks stored;
  // An EXPECT is used since GoogleTest's ASSERT macros return without a value and do not compile
  // in a function that returns one.
  EXPECT_TRUE(decodeFile(file, faces, &stored));
  EncodeOptions options;
  // Lets the encoder reuse the input's own blocks. The options hold only a pointer, so `stored`
  // has to outlive the encodeTexture call.
  options.stored = &stored;
  FileBytes dds;
  EXPECT_EQ(encodeTexture({viewOf(faces[0])}, mipmaps, format, dds, options), Encoded::Done);
  return dds;
}

// Each level of a converted 64x64 texture, decoded.
std::vector<RgbaImage> levelsOf(const FileBytes& dds, DxtFormat format) {
  std::vector<RgbaImage> levels;
  std::size_t at = dds::FILE_HEADER_SIZE;
  // The end of the file stops the loop, not the side, so a file without mipmaps gives one level
  // and a full chain seven.
  for (unsigned side = 64; at < dds.size(); side = dds::nextLevelSide(side)) {
    levels.emplace_back();
    decompressDxtLevel(dds.data() + at, side, side, format, levels.back());
    // Levels lie back to back, so the size of one leads to the next: a 64x64 DXT1 level takes 256
    // * 8 = 2048 bytes.
    at += dxtLevelSize(side, side, format);
  }
  return levels;
}

}  // namespace

// Compares the bytes of the blocks rather than their texels, so a block encoded anew with the same
// look but other endpoints or indices would fail.
TEST(DecodeDdsTest, ADxtInputKeepsItsTopLevelBlocksInItsOwnFormat) {
  for (const auto& kind : std::vector<std::pair<const char*, DxtFormat>>{
           {"DXT1", DxtFormat::Dxt1}, {"DXT3", DxtFormat::Dxt3}, {"DXT5", DxtFormat::Dxt5}}) {
    const std::size_t blockBytes = kind.second == DxtFormat::Dxt1 ? 8 : 16;
    const std::string file = randomBlockDds(kind.first, blockBytes, true);
    // The top level follows the header directly: 256 blocks, 2048 bytes for DXT1 and 4096 for the
    // other two.
    const std::string top = file.substr(dds::FILE_HEADER_SIZE, 16 * 16 * blockBytes);
    // Building mipmaps must not disturb the top level, hence both settings.
    for (const bool mipmaps : {false, true}) {
      const FileBytes dds = convertDds(file, kind.second, mipmaps);
      EXPECT_EQ(std::string(dds.begin() + dds::FILE_HEADER_SIZE,
                            dds.begin() + dds::FILE_HEADER_SIZE + top.size()),
                top)
          << kind.first << (mipmaps ? " with mipmaps" : "");
    }
  }
}

TEST(DecodeDdsTest, Dxt1FourColourBlocksKeepTheirColoursInDxt3AndDxt5) {
  const std::string file = randomBlockDds("DXT1", 8, false);
  std::vector<RgbaImage> source;
  ASSERT_TRUE(decodeFile(file, source));
  for (const DxtFormat format : {DxtFormat::Dxt3, DxtFormat::Dxt5}) {
    // The level is copied out, as the vector it comes from is a temporary that is gone after this
    // line.
    const RgbaImage top = levelsOf(convertDds(file, format, false), format)[0];
    for (unsigned block = 0; block < 256; ++block) {
      const unsigned char* stored = asBytes(file) + dds::FILE_HEADER_SIZE + block * 8;
      // Endpoints are little-endian 16-bit values, and DXT1 has four colours only when the first
      // is greater. Blocks in the other mode are passed over, because the colour blocks of DXT3
      // and DXT5 have no three-colour mode to hold them.
      if ((stored[0] | stored[1] << 8) <= (stored[2] | stored[3] << 8)) continue;  // three colours
      for (unsigned texel = 0; texel < 16; ++texel) {
        // Blocks lie 16 to a row and texels 4 to a row within each. Block 17, texel 5 is thus at
        // row 5, column 5, which is byte (5 * 64 + 5) * 4 = 1300.
        const std::size_t at = ((block / 16 * 4 + texel / 4) * 64 + block % 16 * 4 + texel % 4) * 4;
        EXPECT_EQ(std::vector<unsigned char>(top.texels.begin() + at, top.texels.begin() + at + 4),
                  std::vector<unsigned char>(source[0].texels.begin() + at,
                                             source[0].texels.begin() + at + 4))
            << "format " << int(format) << ", block " << block << ", texel " << texel;
      }
    }
  }
}

// Feeds each output back in as the next input, so an error that grew with the conversions would
// show against the levels of the first round.
TEST(DecodeDdsTest, ADxt1InputConvertedFiveTimesStaysWithinTheFirstConversionsError) {
  std::string file = randomBlockDds("DXT1", 8, false);
  std::vector<RgbaImage> source;
  ASSERT_TRUE(decodeFile(file, source));
  std::vector<RgbaImage> first;
  for (int round = 0; round < 5; ++round) {
    const FileBytes dds = convertDds(file, DxtFormat::Dxt1, true);
    const std::vector<RgbaImage> levels = levelsOf(dds, DxtFormat::Dxt1);
    if (round == 0) first = levels;
    // Sides 64 down to 1 make seven levels; the assertion also keeps the index into `first` below
    // in range.
    ASSERT_EQ(levels.size(), 7u);
    EXPECT_EQ(levels[0].texels, source[0].texels) << "round " << round;
    for (std::size_t level = 1; level < levels.size(); ++level) {
      // The top comes back exactly, so the levels filtered from it do too.
      EXPECT_EQ(levels[level].texels, first[level].texels) << "round " << round << ", level " << level;
    }
    // The new file brings its own mipmaps, but only its top level is read in the next round.
    file.assign(dds.begin(), dds.end());
  }
}

TEST(DecodeDdsTest, AlphaBlocksDecodeAsLibsquishDecodesDxt5Alpha) {
  // Random blocks in both modes (first endpoint greater: eight values; else
  // six and 0 and 255), equal endpoints among them.
  std::mt19937 random(7);
  // The generator's fixed seed gives the same 2000 blocks on each run.
  for (int n = 0; n < 2000; ++n) {
    // Only the first 8 bytes, the alpha half of a DXT5 block, are filled; the colour half stays
    // zero and its decoded colours are not compared.
    unsigned char block[16] = {};
    for (int b = 0; b < 8; ++b) block[b] = static_cast<unsigned char>(random());
    // Equal endpoints would turn up by chance in only about 1 block of 256, so every tenth is
    // forced. They count as not greater, which selects the mode with six values plus 0 and 255.
    if (n % 10 == 0) block[1] = block[0];
    unsigned char alphas[16];
    decompressAlphaBlock(block, alphas);
    unsigned char expected[16 * 4];
    squish::Decompress(expected, block, squish::kDxt5);
    for (int i = 0; i < 16; ++i) {
      // libsquish writes RGBA, so the alpha of texel i is at i * 4 + 3.
      ASSERT_EQ(int(alphas[i]), int(expected[i * 4 + 3]))
          << "endpoints " << int(block[0]) << " and " << int(block[1]) << ", texel " << i;
    }
  }
}

TEST(DecodeDdsTest, Bc4IsGreyAndBc5IsRedThenGreenWithBlueRebuiltAsTheNormalsZ) {
  // BC4: one channel block, endpoints 200 and 40, every index 0 (200).
  const std::string bc4 = std::string("\xC8\x28", 2) + std::string(6, '\0');
  // BC5: red's block 255 throughout, green's 128: X = 1, Y = 0, so Z = 0.
  const std::string x1 = std::string("\xFF\xFF", 2) + std::string(6, '\0');
  // 128 stands for 0 on the signed scale of a normal, and with both endpoints equal the zero
  // indices select it for all texels.
  const std::string y0 = std::string("\x80\x80", 2) + std::string(6, '\0');
  // A flat normal: X = Y = 0 (128), Z = 1 (255).
  const std::string flat = y0 + y0;
  // BC4 and BC5 are each tried under two FourCCs with the same bytes, which must decode alike.
  const struct {
    const char* fourCC;
    std::string block;
    std::vector<unsigned> texel;
  } cases[] = {
      {"ATI1", bc4, {200, 200, 200, 255}},
      {"BC4U", bc4, {200, 200, 200, 255}},
      {"ATI2", x1 + y0, {255, 128, 128, 255}},
      {"BC5U", x1 + y0, {255, 128, 128, 255}},
      {"ATI2", flat, {128, 128, 255, 255}},
  };
  for (const auto& c : cases) {
    std::string blocks;
    // Four blocks fill the 8x8 level, whether a block is 8 bytes for BC4 or 16 for BC5.
    for (int b = 0; b < 4; ++b) blocks += c.block;
    const std::string file = blockDds(c.fourCC, 8, 8, {{blocks}});
    std::vector<RgbaImage> faces;
    ASSERT_TRUE(decodeFile(file, faces)) << c.fourCC;
    EXPECT_TRUE(allTexelsAre(faces[0], c.texel))
        << c.fourCC << " decodes as " << int(faces[0].texels[0]) << "," << int(faces[0].texels[1])
        << "," << int(faces[0].texels[2]) << "," << int(faces[0].texels[3]);
  }
}

TEST(DecodeDdsTest, ADx10HeaderDecodesAsTheLegacyHeaderOfTheSameStorage) {
  // Each DXGI format against the legacy FourCC or masks of the same bytes,
  // on texels of every channel and a cube map.
  std::vector<std::string> blocks;
  for (unsigned b = 0; b < 4; ++b) {
    blocks.push_back(solidDxt1Block(3 + 7 * b, 60 - 9 * b, 28 - 5 * b) +
                     solidDxt1Block(9 * b, 5 + b, 30 - 2 * b));
  }
  const std::string half = blocks[0].substr(0, 8) + blocks[1].substr(0, 8) +
                           blocks[2].substr(0, 8) + blocks[3].substr(0, 8);
  const std::string whole = blocks[0] + blocks[1] + blocks[2] + blocks[3];
  std::vector<ImageLevel> gradient = {solidLevel(4, 4, 0, 0, 0), solidLevel(2, 2, 9, 9, 9),
                                      solidLevel(1, 1, 5, 5, 5)};
  for (std::size_t i = 0; i < gradient[0].rgba.size(); ++i) {
    gradient[0].rgba[i] = static_cast<unsigned char>(i * 37 + i / 4);
  }
  std::vector<std::vector<ImageLevel>> cubeFaces;
  std::vector<std::vector<std::string>> cubeBlocks;
  for (unsigned face = 0; face < 6; ++face) {
    cubeFaces.push_back({solidLevel(4, 4, 40 * face, 7, 255 - 40 * face, 90)});
    cubeBlocks.push_back({solidDxt1Block(5 * face, 7, 31 - 5 * face)});
  }
  // A 1D texture is a row: a ramp of 16 texels and its chain.
  std::vector<ImageLevel> ramp;
  for (unsigned width = 16; width >= 1; width /= 2) {
    ramp.push_back(solidLevel(width, 1, 0, 0, 0));
    for (std::size_t i = 0; i < ramp.back().rgba.size(); ++i) {
      ramp.back().rgba[i] = static_cast<unsigned char>(i * 16 / width * 5 + width);
    }
  }
  const struct {
    const char* what;
    std::string legacy;
    unsigned format;
    unsigned dimension;
  } cases[] = {
      {"BC1", blockDds("DXT1", 8, 8, {{half}}), dds::DXGI_BC1_UNORM, 3},
      {"BC1 sRGB", blockDds("DXT1", 8, 8, {{half}}), dds::DXGI_BC1_UNORM_SRGB, 3},
      {"BC2", blockDds("DXT3", 8, 8, {{whole}}), dds::DXGI_BC2_UNORM, 3},
      {"BC3 sRGB", blockDds("DXT5", 8, 8, {{whole}}), dds::DXGI_BC3_UNORM_SRGB, 3},
      {"BC4", blockDds("ATI1", 8, 8, {{half}}), dds::DXGI_BC4_UNORM, 3},
      {"BC5", blockDds("ATI2", 8, 8, {{whole}}), dds::DXGI_BC5_UNORM, 3},
      {"B8G8R8A8 with a chain", uncompressedDds({gradient}), dds::DXGI_B8G8R8A8_UNORM, 3},
      {"BC1 cube map", blockDds("DXT1", 4, 4, cubeBlocks), dds::DXGI_BC1_UNORM, 3},
      {"B8G8R8A8 cube map", uncompressedDds(cubeFaces), dds::DXGI_B8G8R8A8_UNORM_SRGB, 3},
      {"B8G8R8A8 1D with a chain", uncompressedDds({ramp}), dds::DXGI_B8G8R8A8_UNORM, 2},
      {"BC1 1D", blockDds("DXT1", 8, 1, {{blocks[0]}}), dds::DXGI_BC1_UNORM, 2},
  };
  for (const auto& c : cases) {
    const std::string dx10 = dx10Of(c.legacy, c.format, c.dimension);
    std::vector<RgbaImage> legacyFaces, dx10Faces;
    StoredBlocks legacyStored, dx10Stored;
    ASSERT_TRUE(decodeFile(c.legacy, legacyFaces, &legacyStored)) << c.what;
    ASSERT_TRUE(decodeFile(dx10, dx10Faces, &dx10Stored)) << c.what;
    ASSERT_EQ(dx10Faces.size(), legacyFaces.size()) << c.what;
    for (std::size_t face = 0; face < legacyFaces.size(); ++face) {
      EXPECT_EQ(dx10Faces[face].width, legacyFaces[face].width) << c.what;
      EXPECT_EQ(dx10Faces[face].texels, legacyFaces[face].texels) << c.what << ", face " << face;
    }
    // Blocks are kept from either header alike.
    EXPECT_EQ(dx10Stored.faces, legacyStored.faces) << c.what;
    EXPECT_EQ(dx10Stored.format, legacyStored.format) << c.what;
  }
}
