// Mipmap chains of cut-outs: each level keeps the top level's alpha-test coverage.
#include "image/coverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "image/mipmaps.h"

namespace {

// How many texels of `level` have each alpha.
std::array<std::uint64_t, 256> alphaHistogram(const RgbaImage& level) {
  std::array<std::uint64_t, 256> counts{};
  for (std::size_t i = 3; i < level.texels.size(); i += 4) ++counts[level.texels[i]];
  return counts;
}

// The order in which texels of one alpha are let through an alpha test
// when only some of them may be: an ordered dither, so that they spread
// evenly over the level (an 8x8 Bayer matrix within 8x8 cells, and the same
// matrix over the cells).
const unsigned DITHER_RANKS = 64 * 64;
unsigned ditherRank(unsigned x, unsigned y) {
  auto bayer = [](unsigned bx, unsigned by) {
    unsigned rank = 0;
    for (unsigned bit = 0; bit < 3; ++bit) {
      const unsigned xb = (bx >> bit) & 1, yb = (by >> bit) & 1;
      rank |= ((xb ^ yb) << (2 * (2 - bit) + 1)) | (yb << (2 * (2 - bit)));
    }
    return rank;
  };
  return bayer(x % 8, y % 8) * 64 + bayer(x / 8 % 8, y / 8 % 8);
}

// Scales the alpha of `level` so that exactly `shown` of its texels reach
// ALPHA_TEST_REFERENCE, as closely as texels of alpha 0 allow: the
// threshold is the highest alpha with at least `shown` texels at or above
// it, found by bisection, and of the texels at the threshold itself only
// as many as `shown` still needs reach the reference, in dither order; the
// others stay just below it.
void scaleAlphaTo(RgbaImage& level, std::uint64_t shown) {
  const std::array<std::uint64_t, 256> counts = alphaHistogram(level);
  std::array<std::uint64_t, 257> atOrAbove{};  // atOrAbove[t]: texels of alpha >= t
  for (int alpha = 255; alpha >= 0; --alpha) atOrAbove[alpha] = atOrAbove[alpha + 1] + counts[alpha];
  if (atOrAbove[ALPHA_TEST_REFERENCE] == shown) return;
  unsigned low = 1, high = 255;
  while (low < high) {
    const unsigned middle = (low + high + 1) / 2;
    if (atOrAbove[middle] >= shown) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  const unsigned threshold = low;
  unsigned char scaled[256];
  for (unsigned alpha = 0; alpha < 256; ++alpha) {
    // alpha * REFERENCE / threshold, rounded: the threshold reaches the
    // reference, every alpha below it stays below.
    const unsigned value = (alpha * ALPHA_TEST_REFERENCE + threshold / 2) / threshold;
    scaled[alpha] = static_cast<unsigned char>(value > 255 ? 255 : value);
  }
  const std::uint64_t needed =
      shown > atOrAbove[threshold + 1] ? shown - atOrAbove[threshold + 1] : 0;
  if (needed >= counts[threshold]) {
    for (std::size_t i = 3; i < level.texels.size(); i += 4) level.texels[i] = scaled[level.texels[i]];
    return;
  }
  // Of the texels at the threshold, those of the lowest dither ranks pass,
  // and of the rank where the count runs out the first in scan order: a
  // histogram of their ranks finds that rank in constant memory.
  std::vector<std::uint64_t> ranks(DITHER_RANKS, 0);
  for (std::size_t i = 3, texel = 0; i < level.texels.size(); i += 4, ++texel) {
    if (level.texels[i] == threshold) ++ranks[ditherRank(texel % level.width, texel / level.width)];
  }
  unsigned lastRank = 0;
  std::uint64_t belowLast = 0;  // texels of ranks below lastRank
  while (belowLast + ranks[lastRank] <= needed && lastRank + 1 < DITHER_RANKS) {
    belowLast += ranks[lastRank++];
  }
  std::uint64_t ofLastRank = needed - belowLast;  // of rank lastRank that still pass
  for (std::size_t i = 3, texel = 0; i < level.texels.size(); i += 4, ++texel) {
    const unsigned char alpha = level.texels[i];
    level.texels[i] = scaled[alpha];
    if (alpha != threshold) continue;
    const unsigned rank = ditherRank(texel % level.width, texel / level.width);
    const bool passes = rank < lastRank || (rank == lastRank && ofLastRank > 0);
    if (rank == lastRank && ofLastRank > 0) --ofLastRank;
    if (!passes) level.texels[i] = ALPHA_TEST_REFERENCE - 1;
  }
}

}  // namespace

double alphaCoverage(const LevelView& level) {
  const std::size_t texels = std::size_t(level.width) * level.height;
  return texels == 0 ? 0 : double(countAlphaAtLeast(level, ALPHA_TEST_REFERENCE)) / double(texels);
}

void keepAlphaCoverage(RgbaImage& level, double coverage) {
  const std::uint64_t texels = level.texels.size() / 4;
  scaleAlphaTo(level, static_cast<std::uint64_t>(std::llround(coverage * double(texels))));
}

bool isCutOut(const std::vector<LevelView>& tops, DxtFormat format) {
  if (format == DxtFormat::Dxt1) return true;
  for (const LevelView& top : tops) {
    if (!alphaIsBinary(top)) return false;
  }
  return true;
}
