// Tests of the DXT5 alpha search against an exhaustive search of every pair of endpoints and against stb's alpha.
#include "bc/alpha_block.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_dxt.h>

namespace {

// The least squared error of any alpha block on `alphas`: every pair of
// endpoints, each decoded as Direct3D defines the format (eight values
// between them where the first is the greater, else six and 0 and 255),
// each texel on its nearest value.
std::uint32_t optimumError(const unsigned char alphas[16]) {
  std::uint32_t best = ~std::uint32_t(0);
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      int values[8] = {first, second, 0, 0, 0, 0, 0, 255};
      for (int i = 1; i < (first > second ? 7 : 5); ++i) {
        values[1 + i] = first > second ? ((7 - i) * first + i * second) / 7 : ((5 - i) * first + i * second) / 5;
      }
      std::uint32_t error = 0;
      for (int t = 0; t < 16 && error < best; ++t) {
        int nearest = 1 << 20;
        for (int value : values) nearest = std::min(nearest, (value - alphas[t]) * (value - alphas[t]));
        error += std::uint32_t(nearest);
      }
      best = std::min(best, error);
    }
  }
  return best;
}

struct AlphaCase {
  std::string name;
  std::vector<unsigned char> alphas;
};

// Made blocks of the kinds textures hold: noise, ramps, cut-out edges
// (0 and 255 beside values between), halos and masks, two plateaus.
std::vector<AlphaCase> madeBlocks() {
  std::vector<AlphaCase> cases;
  std::mt19937 random(7);
  for (int n = 0; n < 4; ++n) {
    AlphaCase c{"noise " + std::to_string(n), {}};
    for (int i = 0; i < 16; ++i) c.alphas.push_back(static_cast<unsigned char>(random() % 256));
    cases.push_back(c);
  }
  for (int n = 0; n < 3; ++n) {
    AlphaCase c{"ramp " + std::to_string(n), {}};
    for (int i = 0; i < 16; ++i) c.alphas.push_back(static_cast<unsigned char>(40 + n * 30 + i * (5 + n * 3)));
    cases.push_back(c);
  }
  for (int n = 0; n < 3; ++n) {
    AlphaCase c{"cut-out edge " + std::to_string(n), {}};
    for (int i = 0; i < 16; ++i) {
      const int x = i % 4 - n;
      c.alphas.push_back(static_cast<unsigned char>(x < 0 ? 0 : x == 0 ? 90 + 40 * (i / 4) : x == 1 ? 200 : 255));
    }
    cases.push_back(c);
  }
  for (int n = 0; n < 3; ++n) {
    AlphaCase c{"halo " + std::to_string(n), {}};
    for (int i = 0; i < 16; ++i) {
      const double r = std::hypot(i % 4 - 1.5, i / 4 - 1.5) / 2.2;
      c.alphas.push_back(static_cast<unsigned char>(std::lround(255 * std::exp(-r * r * (1 + n)))));
    }
    cases.push_back(c);
  }
  cases.push_back({"two plateaus", {3, 3, 3, 3, 3, 3, 3, 3, 250, 250, 250, 250, 250, 250, 250, 250}});
  cases.push_back({"a few of 0 in a mid grey", {0, 128, 130, 126, 128, 0, 129, 127, 131, 128, 0, 125, 128, 128, 127, 0}});
  return cases;
}

std::uint32_t stbError(const unsigned char alphas[16]) {
  unsigned char block[8];
  stb_compress_bc4_block(block, alphas);
  return alphaBlockError(block, alphas, 0xFFFF);
}

}  // namespace

TEST(AlphaBlockTest, NearTheOptimumAndNeverWorseThanStb) {
  std::uint64_t ours = 0, optimum = 0, stb = 0;
  for (const AlphaCase& c : madeBlocks()) {
    unsigned char block[8];
    encodeAlphaBlock(c.alphas.data(), 0xFFFF, block);
    const std::uint32_t error = alphaBlockError(block, c.alphas.data(), 0xFFFF);
    const std::uint32_t best = optimumError(c.alphas.data());
    EXPECT_GE(error, best) << c.name << ": below the optimum, so the error is mismeasured";
    EXPECT_LE(error, stbError(c.alphas.data())) << c.name;
    ours += error;
    optimum += best;
    stb += stbError(c.alphas.data());
  }
  // Within 0.5 dB of the optimum over the blocks, and well above stb's.
  EXPECT_LE(double(ours), double(optimum) * std::pow(10.0, 0.05));
  EXPECT_LT(double(ours) * 2, double(stb));
}

TEST(AlphaBlockTest, OneAlphaIsExactAndTexelsOutsideTheLevelAreFree) {
  for (int alpha = 0; alpha < 256; ++alpha) {
    const std::vector<unsigned char> alphas(16, static_cast<unsigned char>(alpha));
    unsigned char block[8];
    encodeAlphaBlock(alphas.data(), 0xFFFF, block);
    EXPECT_EQ(alphaBlockError(block, alphas.data(), 0xFFFF), 0u) << alpha;
  }
  // The right column lies outside the level: what it holds changes nothing.
  const int inside = 0x7777;
  std::vector<unsigned char> alphas = madeBlocks()[4].alphas, other = alphas;
  for (int row = 0; row < 4; ++row) other[row * 4 + 3] = static_cast<unsigned char>(255 - other[row * 4 + 3]);
  unsigned char block[8], otherBlock[8];
  encodeAlphaBlock(alphas.data(), inside, block);
  encodeAlphaBlock(other.data(), inside, otherBlock);
  EXPECT_EQ(alphaBlockError(block, alphas.data(), inside), alphaBlockError(otherBlock, other.data(), inside));
  // Two alphas inside, whatever is outside: exact.
  std::vector<unsigned char> two(16, 17);
  for (int i = 0; i < 16; i += 2) two[i] = 201;
  two[3] = 99;
  encodeAlphaBlock(two.data(), 0xFFFF & ~(1 << 3), block);
  EXPECT_EQ(alphaBlockError(block, two.data(), 0xFFFF & ~(1 << 3)), 0u);
}
