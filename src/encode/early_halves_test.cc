// Tests of the top level's colour halves made while it decodes: the file is the one made without them, however many were made and whenever the decode ended.
#include "encode/early_halves.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "encode/encode_texture.h"
#include "format/block_format.h"

namespace {

// Opaque rows above, alpha of every kind below (transparent, cut-out,
// translucent), so that blocks of both kinds meet in a block row.
RgbaImage halfOpaque(unsigned width, unsigned height) {
  RgbaImage level;
  level.width = width;
  level.height = height;
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      const unsigned char alpha =
          y < height / 2 ? 255 : static_cast<unsigned char>((x * 37 + y * 11) % 3 * 127);
      level.texels.insert(level.texels.end(),
                          {static_cast<unsigned char>(x * 9 + y * y),
                           static_cast<unsigned char>(y * 7 + x % 5 * 30),
                           static_cast<unsigned char>((x ^ y) * 3), alpha});
    }
  }
  return level;
}

// Tells `early` of the rows of `level` a block row at a time, as a decode
// would, up to `rows` of them, then that the decode is done. With
// `waitForTheThreads`, done once the threads have taken every block row
// decoded, so that all of those are made whatever the machine's load.
void decodeInto(EarlyHalves& early, const LevelView& level, unsigned rows,
                bool waitForTheThreads = false) {
  early.started(level);
  for (unsigned row = 4; row < rows + 4; row += 4) early.rowsDecoded(std::min(row, rows));
  const unsigned decoded = rows == level.height ? blocksAcross(rows) : rows / 4;
  while (waitForTheThreads && early.takenRows() < decoded) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  early.done();
}

// The halves made, over the rows made.
unsigned madeHalves(const EarlyHalves& early, const LevelView& level) {
  unsigned made = 0;
  for (unsigned row = 0; early.halvesOfRow(row) != nullptr; ++row) {
    EXPECT_LT(row, blocksAcross(level.height));
    for (unsigned i = 0; i < blocksAcross(level.width); ++i) {
      made += std::memcmp(early.halvesOfRow(row)[i].bytes, NO_EARLY_HALF.bytes, 8) != 0;
    }
  }
  return made;
}

}  // namespace

TEST(EarlyHalvesTest, TheFileIsTheOneMadeWithoutThem) {
  const RgbaImage top = halfOpaque(70, 90);
  const struct {
    const char* name;
    unsigned threads, rows;
    TextureRole role;
  } cases[] = {
      {"2 threads, the whole level", 2, 90, TextureRole::Colour},
      {"5 threads, the whole level", 5, 90, TextureRole::Colour},
      {"a normal map", 3, 90, TextureRole::NormalMap},
      {"a decode that ended early", 2, 30, TextureRole::Colour},
  };
  for (const auto& c : cases) {
    for (const DxtFormat format : {DxtFormat::Dxt1, DxtFormat::Dxt3, DxtFormat::Dxt5}) {
      for (const bool mipmaps : {false, true}) {
        const std::string what = std::string(c.name) + ", format " + std::to_string(int(format)) +
                                 (mipmaps ? ", mipmaps" : "");
        EncodeOptions options;
        options.role = c.role;
        FileBytes without, with;
        ASSERT_EQ(encodeTexture({viewOf(top)}, mipmaps, format, without, options), Encoded::Done);
        // Waited for, every opaque block of the rows decoded has its half
        // (the rows above 45 are opaque, and 70 texels make 18 blocks
        // across); not waited for, any share of them may.
        for (const bool waited : {true, false}) {
          const std::string run = what + (waited ? ", waited for" : ", not waited for");
          EarlyHalves early(c.threads);
          decodeInto(early, viewOf(top), c.rows, waited);
          const unsigned made = madeHalves(early, viewOf(top));
          const unsigned opaque = 18 * std::min(c.rows / 4, 44u / 4);
          if (waited) {
            EXPECT_EQ(made, opaque) << run;
          } else {
            EXPECT_LE(made, opaque) << run;
          }
          options.early = &early;
          ASSERT_EQ(encodeTexture({viewOf(top)}, mipmaps, format, with, options), Encoded::Done);
          EXPECT_TRUE(with == without) << run;
          EXPECT_EQ(early.halvesOfRow(0), nullptr) << run << ": freed once the top level is encoded";
        }
      }
    }
  }
}

TEST(EarlyHalvesTest, NoneAreMadeOnOneThreadOrForASmallLevel) {
  const RgbaImage top = halfOpaque(64, 64), small = halfOpaque(64, 28);
  EarlyHalves one(1);
  decodeInto(one, viewOf(top), 64);
  EXPECT_EQ(one.halvesOfRow(0), nullptr);
  EarlyHalves seven(4);  // 7 block rows decode before threads could start
  decodeInto(seven, viewOf(small), 28);
  EXPECT_EQ(seven.halvesOfRow(0), nullptr);
  EarlyHalves empty(4);
  decodeInto(empty, LevelView(), 0);
  EXPECT_EQ(empty.halvesOfRow(0), nullptr);
  EarlyHalves never(4);  // a file that failed before its rows: done alone
  never.done();
  EXPECT_EQ(never.halvesOfRow(0), nullptr);
}
