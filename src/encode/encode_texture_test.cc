// Tests of encoding a texture from views of its top levels: the same file as the whole chains held in memory give.
#include "encode/encode_texture.h"

#include <algorithm>
#include <thread>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "encode/dds_header.h"
#include "reference_encoder.h"
#include "image/coverage.h"

namespace {

// A level of mixed texels: colour varying everywhere, alpha binary or not.
RgbaImage mixed(unsigned width, unsigned height, bool binaryAlpha) {
  RgbaImage level;
  level.width = width;
  level.height = height;
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      // The binary pattern is tiles 3 wide and 2 tall, a third of them opaque: at y = 0, x = 0 to
      // 2 give 255, x = 3 gives 1 % 3 and so 0, and x = 9 gives 255 again. As 3 does not divide
      // the block side of 4, edges fall inside blocks.
      const unsigned char alpha = binaryAlpha ? ((x / 3 + y / 2) % 3 == 0 ? 255 : 0)
                                              : static_cast<unsigned char>((x * 37 + y * 11) % 256);
      // The casts wrap modulo 256, so red at x = 29, y = 0 is 261 - 256 = 5. Blue stays at 200.
      level.texels.insert(level.texels.end(), {static_cast<unsigned char>(x * 9 + y),
                                               static_cast<unsigned char>(y * 7), 200, alpha});
    }
  }
  return level;
}

// The texels of `level` stored as `layout` with rows in the order `bottomFirst` says.
std::vector<unsigned char> stored(const RgbaImage& level, const ByteLayout& layout, bool bottomFirst) {
  std::vector<unsigned char> bytes;
  for (unsigned row = 0; row < level.height; ++row) {
    // With 3 rows stored bottom first, row 0 takes y = 2 and row 2 takes y = 0.
    const unsigned y = bottomFirst ? level.height - 1 - row : row;
    for (unsigned x = 0; x < level.width; ++x) {
      const unsigned char* texel = &level.texels[(std::size_t(y) * level.width + x) * 4];
      // Rows are packed without padding: a 5x3 level of 4 channels takes 60 bytes.
      std::vector<unsigned char> out(layout.channels);
      out[layout.red] = texel[0];
      out[layout.green] = texel[1];
      out[layout.blue] = texel[2];
      // Alpha goes at byte 3, so a layout that sets `alpha` needs 4 channels; with 3 the store
      // would run past `out`.
      if (layout.alpha) out[3] = texel[3];
      bytes.insert(bytes.end(), out.begin(), out.end());
    }
  }
  return bytes;
}

}  // namespace

TEST(EncodeTextureTest, GivesTheFileOfTheWholeChains) {
  // Channel count, then the byte offsets of red, green and blue, then whether alpha is stored.
  const ByteLayout RGBA{4, 0, 1, 2, true}, BGRA{4, 2, 1, 0, true}, RGB{3, 0, 1, 2, false},
      BGR{3, 2, 1, 0, false};
  const struct {
    unsigned width, height;
    ByteLayout layout;
    bool bottomFirst, binaryAlpha;
  } cases[] = {
      {1, 1, RGBA, false, false},  {5, 3, BGRA, true, true},    {1, 7, RGB, false, false},
      {33, 17, BGR, true, false},  {64, 48, RGBA, true, true},  {23, 64, RGBA, false, false},
      {16, 16, BGRA, false, true}, {9, 2, RGB, true, false},
  };
  for (const auto& c : cases) {
    RgbaImage top = mixed(c.width, c.height, c.binaryAlpha);
    // A view of 3 channels carries no alpha, so the reference must start from opaque texels for
    // the two files to be comparable. This has to come before `top` goes into the chains below.
    if (!c.layout.alpha) {
      for (std::size_t i = 3; i < top.texels.size(); i += 4) top.texels[i] = 255;
    }
    const std::vector<unsigned char> bytes = stored(top, c.layout, c.bottomFirst);
    // The view points into `bytes`, which must stay alive and unchanged through every encode of
    // this case.
    const LevelView view{bytes.data(), c.width, c.height, c.layout, c.bottomFirst};
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + ", " +
                             std::to_string(c.layout.channels) + " channels" +
                             (c.bottomFirst ? ", bottom first" : "");
    for (const DxtFormat format : {DxtFormat::Dxt1, DxtFormat::Dxt3, DxtFormat::Dxt5}) {
      for (const bool mipmaps : {false, true}) {
        // One face whose chain holds the top level alone; it stays so when no mipmaps are asked
        // for.
        std::vector<MipChain> chains{{top}};
        if (mipmaps) {
          ASSERT_TRUE(buildMipChains(chains, format)) << what;
        }
        std::vector<unsigned char> expected;
        FileBytes encoded;
        // The reference is told whether the texture is a cut-out, judged from the top level and
        // only with mipmaps. encodeTexture gets no such flag and has to reach the same answer from
        // the view.
        ASSERT_TRUE(encodeDds(chains, format, expected, mipmaps && isCutOut({viewOf(top)}, format)))
            << what;
        ASSERT_EQ(encodeTexture({view}, mipmaps, format, encoded), Encoded::Done) << what;
        // The form with both end iterators compares lengths too, so a file cut short fails even if
        // its bytes agree.
        EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), expected.begin(), expected.end()))
            << what << ", format " << int(format) << (mipmaps ? ", mipmaps" : "");
      }
    }
  }
}

TEST(EncodeTextureTest, EveryThreadCountGivesTheOneThreadFile) {
  // Sizes whose block rows and filtered rows split into several bands,
  // odd edges among them; a cube; a cut-out, whose coverage is kept.
  const struct {
    const char* what;
    unsigned width, height, faces;
    bool binaryAlpha, bottomFirst;
  } cases[] = {
      {"1024x1024", 1024, 1024, 1, false, false},
      {"1023x517 from the bottom", 1023, 517, 1, false, true},
      {"a cut-out", 777, 600, 1, true, false},
      {"a cube", 256, 256, 6, false, false},
  };
  for (const auto& c : cases) {
    std::vector<RgbaImage> tops;
    for (unsigned face = 0; face < c.faces; ++face) tops.push_back(mixed(c.width, c.height, c.binaryAlpha));
    // The views refer to texels that `tops` owns, so they are taken once it is filled, and it must
    // outlive them.
    std::vector<LevelView> views;
    for (const RgbaImage& top : tops) {
      LevelView view = viewOf(top);
      view.bottomFirst = c.bottomFirst;
      views.push_back(view);
    }
    for (const DxtFormat format : {DxtFormat::Dxt1, DxtFormat::Dxt3, DxtFormat::Dxt5}) {
      for (const bool mipmaps : {false, true}) {
        FileBytes one, many, odd;
        ASSERT_EQ(encodeTexture(views, mipmaps, format, one, {nullptr, 1}), Encoded::Done) << c.what;
        ASSERT_EQ(encodeTexture(views, mipmaps, format, many, {nullptr, hardwareThreads()}), Encoded::Done);
        // Seven divides none of these block row counts (256 = 7 * 36 + 4), so the bands cannot all
        // be equal. It also still asks for several threads where hardwareThreads() is 1.
        ASSERT_EQ(encodeTexture(views, mipmaps, format, odd, {nullptr, 7}), Encoded::Done);
        EXPECT_TRUE(many == one) << c.what << ", format " << int(format) << (mipmaps ? ", mipmaps" : "");
        EXPECT_TRUE(odd == one) << c.what << ", 7 threads, format " << int(format)
                                << (mipmaps ? ", mipmaps" : "");
      }
    }
  }
}

TEST(EncodeTextureTest, ReportsItsProgressOnTheCallingThreadUpToEveryTexel) {
  const RgbaImage top = mixed(1024, 1024, false);
  std::uint64_t last = 0, total = 0;
  unsigned calls = 0;
  bool rising = true;
  const std::thread::id caller = std::this_thread::get_id();
  bool onCaller = true;
  FileBytes dds;
  const EncodeProgress progress = [&](std::uint64_t encoded, std::uint64_t texels) {
    ++calls;
    // Equal successive counts pass; only a step back or a count above the total clears the flag,
    // which then stays false.
    rising = rising && encoded >= last && encoded <= texels;
    onCaller = onCaller && std::this_thread::get_id() == caller;
    last = encoded;
    // The total for 11 levels is 4^10 + 4^9 + ... + 1 = (4^11 - 1) / 3 = 1398101.
    total = texels;
  };
  ASSERT_EQ(encodeTexture({viewOf(top)}, true, DxtFormat::Dxt3, dds, {progress, 2}), Encoded::Done);
  // Both flags start true, so without a call they would pass having checked nothing.
  EXPECT_GT(calls, 0u);
  EXPECT_TRUE(rising);
  EXPECT_TRUE(onCaller);
  // Every level: 1024x1024 down to 1x1.
  EXPECT_EQ(total, 1398101u);
}

TEST(EncodeTextureTest, RefusesFacesOfOtherShapes) {
  const RgbaImage a = mixed(8, 8, false), b = mixed(4, 4, false);
  FileBytes dds;
  EXPECT_EQ(encodeTexture({viewOf(a), viewOf(b)}, false, DxtFormat::Dxt1, dds), Encoded::Failed);
  std::vector<LevelView> cube(6, viewOf(a));
  // The odd face sits in the middle, so comparing only the first two faces would miss it.
  cube[3] = viewOf(b);
  EXPECT_EQ(encodeTexture(cube, true, DxtFormat::Dxt5, dds), Encoded::Failed);
  // The same six views with the shape restored succeed, which ties the refusal above to the shape
  // and not to the face count or the repeated view.
  cube[3] = viewOf(a);
  EXPECT_EQ(encodeTexture(cube, true, DxtFormat::Dxt5, dds), Encoded::Done);
}
