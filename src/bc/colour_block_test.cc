// Tests of the colour-block encoder against stb_dxt's and libsquish's blocks, on real photographs and textures and on made blocks.
#include "bc/colour_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <squish.h>
#include <stb_dxt.h>

#include "bc/cut_search.h"
#include "dxt_levels.h"
#include "test_images.h"

namespace {

// Scores encoded blocks by the squared error colourBlockError finds, against three kinds of
// yardstick: other encoders' blocks, a bound worked out by brute force, and a second route through
// the encoder that must give the same bytes. Blocks come from real images or from fixed-seed
// generators, so a failing block comes back on the next run. Tests on real images fail when their
// files are not installed. The last test switches the global cutSearchLanes and puts it back,
// since every later encode in the process reads it.
double decibels(double ratio) { return 10 * std::log10(ratio); }

TEST(ColourBlockTest, RealImagesComeOutBetterThanStbsBlocksAndAsGoodAsClusterFit) {
  // Photographs from python3-skimage and game textures from neverball-data.
  const std::string photos = "/usr/lib/python3/dist-packages/skimage/data/";
  const std::string textures = "/usr/share/games/neverball/textures/mtrl/";
  const std::vector<std::string> images = {photos + "astronaut.png", photos + "coffee.png",
                                           photos + "chelsea.png",   textures + "chalk.jpg",
                                           textures + "crate.jpg",   textures + "plank.jpg"};
  std::vector<double> overCluster;
  for (const std::string& path : images) {
    const std::vector<ImageLevel> levels = loadImageLevels(path);
    // The size check also guards levels[0] below. As an ASSERT it ends the whole test at the first
    // image that fails to load, so the later images go unmeasured.
    ASSERT_EQ(levels.size(), 1u) << "install python3-skimage and neverball-data for " << path;
    // Every third block keeps libsquish's cluster fit, 70 times stb's time, short.
    const std::vector<BlockTexels> blocks = opaqueBlocksOf(levels[0].rgba.data(), levels[0].width, levels[0].height, 3);
    for (const bool three : {false, true}) {
      double ours = 0, stb = 0, cluster = 0;
      std::size_t worse = 0;
      for (const BlockTexels& block : blocks) {
        // squished has 16 bytes because a DXT5 block is 8 bytes of alpha followed by 8 of colour;
        // DXT1 fills only the first 8.
        unsigned char mine[8], theirs[8], squished[16];
        encodeColourBlock(block.data(), three, mine);
        stb_compress_dxt_block(theirs, block.data(), 0, STB_DXT_HIGHQUAL);
        squish::Compress(block.data(), squished,
                         (three ? squish::kDxt1 : squish::kDxt5) | squish::kColourClusterFit);
        bool opaque = true;
        const double error = colourBlockError(block, mine, !three, &opaque);
        ASSERT_TRUE(opaque) << path << ": a three-colour block with a transparent texel";
        const double stbError = colourBlockError(block, theirs, !three);
        ours += error;
        stb += stbError;
        // The colour half of a DXT5 block starts at byte 8, while a DXT1 block is all colour and
        // starts at 0.
        cluster += colourBlockError(block, three ? squished : squished + 8, !three);
        worse += error > stbError;
      }
      const std::string what = path + (three ? ", three colours too" : ", four colours");
      // Measured: +0.29 to +0.63 dB over stb on real images.
      EXPECT_GE(decibels(stb / ours), 0.25) << what;
      // The search ranks cuts by the error of their endpoints before the
      // indices are chosen again, and stb's refining from the extremes finds
      // a better block for a few blocks in a hundred.
      EXPECT_LT(double(worse), 0.12 * double(blocks.size())) << what;
      overCluster.push_back(decibels(cluster / ours));
    }
  }
  std::sort(overCluster.begin(), overCluster.end());
  // Six images in two modes give twelve gains, so index 6 is the upper of the two middle ones. At
  // zero or more, at least six of the twelve are no worse than cluster fit.
  EXPECT_GE(overCluster[overCluster.size() / 2], 0.0) << "the median over libsquish's cluster fit";
}

TEST(ColourBlockTest, OneColourBlocksComeAsCloseAsAnyEndpointsCan) {
  // Per channel, the closest any pair of endpoints comes to each value with
  // any of the block's colours.
  int closest[2][2][256];  // [three][6 bits][value]
  for (int three = 0; three < 2; ++three) {
    for (int six = 0; six < 2; ++six) {
      const int most = six ? 63 : 31;
      for (int value = 0; value < 256; ++value) {
        int best = 255;
        for (int a = 0; a <= most; ++a) {
          for (int b = 0; b <= most; ++b) {
            // Widening repeats the top bits in the low ones, so that the greatest step reaches
            // 255: for five bits, 31 gives 248 | 7 = 255 and 22 gives 176 | 5 = 181.
            const int wa = six ? (a << 2 | a >> 4) : (a << 3 | a >> 2);
            const int wb = six ? (b << 2 | b >> 4) : (b << 3 | b >> 2);
            // In four colours wb is left out, as the loops over every a and b meet it again as wa.
            // The divisions truncate, and the comparison below for exact equality rests on that
            // rounding.
            const int shown[3] = {wa, three ? (wa + wb) / 2 : (2 * wa + wb) / 3,
                                  three ? wb : (wa + 2 * wb) / 3};
            for (const int colour : shown) best = std::min(best, std::abs(colour - value));
          }
        }
        closest[three][six][value] = best;
      }
    }
  }
  for (int three = 0; three < 2; ++three) {
    for (int value = 0; value < 256; ++value) {
      // Grey of every value, and each value beside two others in R, G and B.
      const int colours[2][3] = {{value, value, value}, {value, (value * 7 + 3) % 256, (value * 13 + 5) % 256}};
      for (const auto& colour : colours) {
        BlockTexels block;
        for (int i = 0; i < 16; ++i) {
          for (int c = 0; c < 3; ++c) block[i * 4 + c] = static_cast<unsigned char>(colour[c]);
          block[i * 4 + 3] = 255;
        }
        unsigned char out[8];
        encodeColourBlock(block.data(), three != 0, out);
        // The channels' separate minimums can be reached together in one block: equal endpoints
        // make the in-between colour equal to them, so a single index serves all three channels
        // whatever each one needs. The 16 texels miss alike, so a channel off by 1 adds 16.
        double best = 0;
        for (int c = 0; c < 3; ++c) {
          // With three colours too, each channel's closest of either mode
          // bounds it; the block must reach the best mode's sum.
          best += 16.0 * closest[0][c == 1][colour[c]] * closest[0][c == 1][colour[c]];
        }
        double bestThree = 0;
        for (int c = 0; c < 3; ++c) {
          bestThree += 16.0 * closest[1][c == 1][colour[c]] * closest[1][c == 1][colour[c]];
        }
        // The lesser of two whole sums is taken, not the lesser per channel, because a block
        // decodes all its channels in one mode.
        if (three) best = std::min(best, bestThree);
        EXPECT_EQ(colourBlockError(block, out, three == 0), best)
            << "colour " << colour[0] << "," << colour[1] << "," << colour[2] << (three ? ", three colours" : "");
      }
    }
  }
}

// A block of the colours `palette` (as widened 5:6:5 values), texel i taking
// palette[i % count].
BlockTexels blockOfColours(const int palette[][3], int count) {
  BlockTexels block;
  for (int i = 0; i < 16; ++i) {
    // With three colours the 16 texels do not divide evenly: palette[0] takes six and the others
    // five each.
    for (int c = 0; c < 3; ++c) block[i * 4 + c] = static_cast<unsigned char>(palette[i % count][c]);
    block[i * 4 + 3] = 255;
  }
  return block;
}

TEST(ColourBlockTest, BlocksOfColoursTheFormatHoldsComeBackExactly) {
  // Endpoints 5:6:5 (22, 40, 9) and (3, 12, 27), widened.
  const int a[3] = {181, 162, 74}, b[3] = {24, 48, 222};
  // The thirds truncate as the decoder is expected to, or the error could not be zero: red gives
  // (2 * 181 + 24) / 3 = 128.
  const int thirds[4][3] = {{a[0], a[1], a[2]},
                            {b[0], b[1], b[2]},
                            {(2 * a[0] + b[0]) / 3, (2 * a[1] + b[1]) / 3, (2 * a[2] + b[2]) / 3},
                            {(a[0] + 2 * b[0]) / 3, (a[1] + 2 * b[1]) / 3, (a[2] + 2 * b[2]) / 3}};
  const int halves[3][3] = {{a[0], a[1], a[2]},
                            {b[0], b[1], b[2]},
                            {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}};
  struct Case {
    const char* what;
    BlockTexels block;
    bool three;
    bool threeColourBlock;  // the first endpoint the lesser
  };
  const Case cases[] = {
      {"two endpoints", blockOfColours(thirds, 2), false, false},
      {"four colours", blockOfColours(thirds, 4), false, false},
      {"four colours, three allowed", blockOfColours(thirds, 4), true, false},
      {"endpoints and their half", blockOfColours(halves, 3), true, true},
  };
  for (const Case& c : cases) {
    unsigned char out[8];
    encodeColourBlock(c.block.data(), c.three, out);
    // Starts false, so the check below passes only if colourBlockError reports the block opaque.
    bool opaque = false;
    EXPECT_EQ(colourBlockError(c.block, out, !c.three, &opaque), 0) << c.what;
    EXPECT_TRUE(opaque) << c.what;
    // Endpoints are stored low byte first. In DXT1 their order is the mode: first greater than
    // second means four colours, otherwise three. As 5:6:5 numbers a is 46345 and b is 6555, so a
    // block of the halves must put b first.
    const unsigned first = out[0] | out[1] << 8, second = out[2] | out[3] << 8;
    EXPECT_EQ(first <= second, c.threeColourBlock) << c.what;
  }
  // The halves without the three-colour mode: four colours, close but not exact.
  const BlockTexels block = blockOfColours(halves, 3);
  unsigned char out[8];
  encodeColourBlock(block.data(), false, out);
  // The order is held even where the format ignores it, so that the same bytes read as four
  // colours in DXT1 too.
  EXPECT_GT((out[0] | out[1] << 8), (out[2] | out[3] << 8));
  EXPECT_GT(colourBlockError(block, out, true), 0);
}

TEST(ColourBlockTest, MadeBlocksComeOutBetterThanStbsAltogether) {
  // Noise, ramps between two random colours, and two colours with noise.
  unsigned state = 2024;
  // Unsigned arithmetic wraps, which this generator relies on. Bits 16 to 23 are taken because the
  // lowest bits of such a generator repeat after very few steps.
  auto next = [&state] {
    state = state * 1103515245 + 12345;
    return int(state >> 16 & 255);
  };
  const char* kinds[] = {"noise", "ramp", "two colours"};
  for (int kind = 0; kind < 3; ++kind) {
    for (const bool three : {false, true}) {
      double ours = 0, stb = 0;
      for (int n = 0; n < 2000; ++n) {
        BlockTexels block;
        int from[3], to[3];
        for (int c = 0; c < 3; ++c) {
          from[c] = next();
          to[c] = next();
        }
        for (int i = 0; i < 16; ++i) {
          for (int c = 0; c < 3; ++c) {
            int value = next();
            // Dividing by 15 makes texel 0 exactly from and texel 15 exactly to. From 40 to 100,
            // texel 5 is 60.
            if (kind == 1) value = from[c] + (to[c] - from[c]) * i / 15;
            // The noise runs from -4 to 4, and the clamp keeps a sum such as 254 + 4 from wrapping
            // to a dark value in the byte.
            if (kind == 2) value = std::clamp((i % 2 ? from[c] : to[c]) + next() % 9 - 4, 0, 255);
            block[i * 4 + c] = static_cast<unsigned char>(value);
          }
          block[i * 4 + 3] = 255;
        }
        unsigned char mine[8], theirs[8];
        encodeColourBlock(block.data(), three, mine);
        stb_compress_dxt_block(theirs, block.data(), 0, STB_DXT_HIGHQUAL);
        ours += colourBlockError(block, mine, !three);
        stb += colourBlockError(block, theirs, !three);
      }
      EXPECT_LT(ours, stb) << kinds[kind] << (three ? ", three colours too" : "");
    }
  }
}

// Every block of two real images, a flat texture (many equal errors) and
// made blocks of few values, where cuts tie most.
std::vector<BlockTexels> blocksWhereCutsTie() {
  std::vector<BlockTexels> blocks;
  for (const char* path : {"/usr/lib/python3/dist-packages/skimage/data/astronaut.png",
                           "/usr/share/games/neverball/textures/mtrl/chalk.jpg"}) {
    const std::vector<ImageLevel> levels = loadImageLevels(path);
    // An ASSERT can't be used in a function that returns a value, so the failure is recorded here
    // and the next line skips the image.
    EXPECT_EQ(levels.size(), 1u) << "install python3-skimage and neverball-data for " << path;
    if (levels.size() != 1) continue;
    const std::vector<BlockTexels> some = opaqueBlocksOf(levels[0].rgba.data(), levels[0].width, levels[0].height);
    blocks.insert(blocks.end(), some.begin(), some.end());
  }
  unsigned state = 7;
  for (int n = 0; n < 20000; ++n) {
    BlockTexels block;
    for (int i = 0; i < 64; ++i) {
      state = state * 1103515245 + 12345;
      // Each channel takes 100, 108 or 116, so a block draws on 27 colours at most and repeats
      // many. The generator steps for alpha bytes too.
      block[i] = i % 4 == 3 ? 255 : static_cast<unsigned char>(100 + (state >> 16) % 3 * 8);
    }
    blocks.push_back(block);
  }
  return blocks;
}

TEST(ColourBlockTest, ThreeColoursAddedToTheFourColourBlockGiveTheDxt1Block) {
  std::size_t differ = 0, blocks = 0;
  for (const BlockTexels& block : blocksWhereCutsTie()) {
    unsigned char direct[8], added[8];
    encodeColourBlock(block.data(), true, direct);
    encodeColourBlock(block.data(), false, added);
    addThreeColours(block.data(), added);
    // Bytes are compared, not errors: two blocks may err equally and still differ, so this also
    // catches ties broken differently on the two routes.
    differ += std::memcmp(direct, added, 8) != 0;
    ++blocks;
  }
  EXPECT_EQ(differ, 0u) << "of " << blocks << " blocks";
}

TEST(ColourBlockTest, EveryWideSearchGivesTheFourLaneBlocks) {
  const int widest = widestCutSearch();
  if (widest == 4) GTEST_SKIP() << "this build or processor has no wide search";
  const std::vector<BlockTexels> blocks = blocksWhereCutsTie();
  // Doubles from 8 to the widest form, so a processor that runs sixteen lanes has its eight-lane
  // form tested as well.
  for (int lanes = 8; lanes <= widest; lanes *= 2) {
    std::size_t differ = 0;
    for (const bool three : {false, true}) {
      for (const BlockTexels& block : blocks) {
        unsigned char wide[8], four[8];
        // The lane count must be set before each encode, as the two forms alternate on every
        // block.
        cutSearchLanes = lanes;
        encodeColourBlock(block.data(), three, wide);
        cutSearchLanes = 4;
        encodeColourBlock(block.data(), three, four);
        differ += std::memcmp(wide, four, 8) != 0;
      }
    }
    cutSearchLanes = widest;
    EXPECT_EQ(differ, 0u) << lanes << " lanes, of " << 2 * blocks.size() << " blocks";
  }
}

}  // namespace
