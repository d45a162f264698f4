// DXT5's alpha half fitted by a search of the block's own alpha ranges in both of its modes.
#include "bc/alpha_block.h"

#include <algorithm>
#include <cstdlib>

#include <stb_dxt.h>

#include "bc/dxt_decode.h"

namespace {

// stb's block is kept where its squared error is no more than this: every
// texel within one step, or a few within two.
const std::uint32_t STB_CLOSE_ENOUGH = 16;
// Blocks of no more distinct alphas than this are searched all the same.
const int FEW_ALPHAS = 6;

// The eight values a pair of endpoints decodes to, as decompressAlphaBlock
// makes them: eight in a ramp where the first is the greater, else six and
// 0 and 255.
void paletteOf(int first, int second, int values[8]) {
  values[0] = first;
  values[1] = second;
  if (first > second) {
    for (int i = 1; i < 7; ++i) values[1 + i] = ((7 - i) * first + i * second) / 7;
  } else {
    for (int i = 1; i < 5; ++i) values[1 + i] = ((5 - i) * first + i * second) / 5;
    values[6] = 0;
    values[7] = 255;
  }
}

// The block's distinct alphas with how many texels hold each: a pair's
// error is weighed over these, at most 16, rather than over every texel.
struct AlphaCounts {
  int value[16];
  int count[16];
  int distinct = 0;
  // Sums over the first d distinct alphas of their counts, of count times
  // value and of count times value squared: what lies beyond an interval
  // errs at least its distance to the interval, summed in a few steps.
  std::uint32_t counts[17], values[17], squares[17];
};

// The least error of the six-value mode between distinct alphas `low` and
// `high` (indices): the alphas outside the interval at its nearest end or
// at 0 or 255, whichever is nearer.
std::uint32_t outsideSixError(const AlphaCounts& c, int low, int high) {
  const int a = c.value[low], b = c.value[high];
  std::uint32_t error = 0;
  for (int d = 0; d < low; ++d) {
    const int off = std::min(c.value[d], a - c.value[d]);
    error += std::uint32_t(off * off * c.count[d]);
  }
  for (int d = high + 1; d < c.distinct; ++d) {
    const int off = std::min(255 - c.value[d], c.value[d] - b);
    error += std::uint32_t(off * off * c.count[d]);
  }
  return error;
}

// The least error of the eight-value mode between distinct alphas `low` and
// `high` (indices): the alphas outside the interval at its nearest end.
std::uint32_t outsideEightError(const AlphaCounts& c, int low, int high) {
  const std::uint32_t a = std::uint32_t(c.value[low]), b = std::uint32_t(c.value[high]);
  const int end = c.distinct;
  const std::uint32_t below = a * a * c.counts[low] - 2 * a * c.values[low] + c.squares[low];
  const std::uint32_t aboveCount = c.counts[end] - c.counts[high + 1];
  const std::uint32_t aboveValues = c.values[end] - c.values[high + 1];
  const std::uint32_t aboveSquares = c.squares[end] - c.squares[high + 1];
  return below + aboveSquares - 2 * b * aboveValues + b * b * aboveCount;
}

AlphaCounts countsOf(const unsigned char alphas[16], int mask) {
  int histogram[256] = {};
  for (int i = 0; i < 16; ++i) {
    if (mask >> i & 1) ++histogram[alphas[i]];
  }
  AlphaCounts counts;
  counts.counts[0] = counts.values[0] = counts.squares[0] = 0;
  for (int v = 0; v < 256; ++v) {
    if (histogram[v] == 0) continue;
    const int d = counts.distinct++;
    counts.value[d] = v;
    counts.count[d] = histogram[v];
    counts.counts[d + 1] = counts.counts[d] + std::uint32_t(histogram[v]);
    counts.values[d + 1] = counts.values[d] + std::uint32_t(histogram[v] * v);
    counts.squares[d + 1] = counts.squares[d] + std::uint32_t(histogram[v] * v * v);
  }
  return counts;
}

// The index of the value of `values` nearest to `alpha`, the first of equals.
int nearestIndex(const int values[8], int alpha) {
  int best = 0, bestDistance = 256;
  for (int k = 0; k < 8; ++k) {
    const int distance = std::abs(values[k] - alpha);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = k;
    }
  }
  return best;
}

// The error of the pair on the block's alphas, or `enough` or more once
// it reaches that. The distinct alphas ascend, so their nearest values in
// the palette sorted ascend too: one sweep of both finds them all.
std::uint32_t pairError(const AlphaCounts& counts, int first, int second, std::uint32_t enough) {
  int palette[8];
  paletteOf(first, second, palette);
  // Ascending: the eight-value ramp runs from the first endpoint down to
  // the second, the six-value ramp up from the first, between 0 and 255.
  static const int EIGHT[8] = {1, 7, 6, 5, 4, 3, 2, 0}, SIX[8] = {6, 0, 2, 3, 4, 5, 1, 7};
  const int* order = first > second ? EIGHT : SIX;
  int values[8];
  for (int k = 0; k < 8; ++k) values[k] = palette[order[k]];
  std::uint32_t error = 0;
  int k = 0;
  for (int d = 0; d < counts.distinct && error < enough; ++d) {
    const int alpha = counts.value[d];
    while (k < 7 && std::abs(values[k + 1] - alpha) <= std::abs(values[k] - alpha)) ++k;
    const int off = values[k] - alpha;
    error += std::uint32_t(off * off * counts.count[d]);
  }
  return error;
}

struct Pair {
  int first = 0, second = 0;
  std::uint32_t error = ~std::uint32_t(0);
};

void tryPair(const AlphaCounts& counts, int first, int second, Pair& best) {
  const std::uint32_t error = pairError(counts, first, second, best.error);
  if (error < best.error) best = {first, second, error};
}

}  // namespace

std::uint32_t alphaBlockError(const unsigned char* block, const unsigned char alphas[16], int mask) {
  unsigned char decoded[16];
  decompressAlphaBlock(block, decoded);
  std::uint32_t error = 0;
  for (int i = 0; i < 16; ++i) {
    if (!(mask >> i & 1)) continue;
    const int off = int(decoded[i]) - int(alphas[i]);
    error += std::uint32_t(off * off);
  }
  return error;
}

namespace {

// Searches the pairs of the block's distinct alphas `counts` for one that
// errs less than `best`, the pair of the block `out` and its error, which it
// then holds; `out` gets that pair's block, indices from `alphas`, where one
// was found.
void searchAlphaBlock(const AlphaCounts& counts, const unsigned char alphas[16], Pair& best,
                      unsigned char out[8]) {
  const std::uint32_t given = best.error;
  if (counts.distinct <= 1) {
    // One alpha (or none inside the level): both endpoints it, exact.
    const int alpha = counts.distinct == 1 ? counts.value[0] : 0;
    best = {alpha, alpha, 0};
  } else {
    // The eight-value mode stores the greater endpoint first, the six-value
    // mode the lesser: each interval of the distinct alphas in both, the
    // widest first; a pair's error stops once it reaches the best so far.
    for (int span = counts.distinct - 1; span >= 1; --span) {
      for (int low = 0; low + span < counts.distinct; ++low) {
        const int high = low + span;
        // What lies outside the interval bounds a pair's error cheaply.
        if (outsideEightError(counts, low, high) < best.error) {
          tryPair(counts, counts.value[high], counts.value[low], best);
        }
        if (outsideSixError(counts, low, high) < best.error) {
          tryPair(counts, counts.value[low], counts.value[high], best);
        }
      }
    }
    // Then each endpoint of the best pair (stb's, where none erred less)
    // moved by up to 2, in that pair's own mode, unless it is exact.
    const Pair found = best;
    const bool eight = found.first > found.second;
    for (int a = -2; a <= 2 && found.error > 0; ++a) {
      for (int b = -2; b <= 2; ++b) {
        const int first = found.first + a, second = found.second + b;
        if (first < 0 || first > 255 || second < 0 || second > 255 || (first > second) != eight) continue;
        tryPair(counts, first, second, best);
      }
    }
  }
  if (best.error == given) return;
  int values[8];
  paletteOf(best.first, best.second, values);
  std::uint64_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    indices |= std::uint64_t(nearestIndex(values, alphas[i])) << (3 * i);
  }
  out[0] = static_cast<unsigned char>(best.first);
  out[1] = static_cast<unsigned char>(best.second);
  for (int b = 0; b < 6; ++b) out[2 + b] = static_cast<unsigned char>(indices >> (8 * b));
}

}  // namespace

void encodeAlphaBlock(const unsigned char alphas[16], int mask, unsigned char out[8]) {
  // stb's block, the eight values between the extremes, first: exact, or
  // within a step of every alpha of a block of many, as on smooth alpha, it
  // is kept (a search gains no visible step there, at a few microseconds a
  // block); else it bounds the search, which keeps it where no pair errs
  // less. A block of few alphas is searched whatever stb's error: some pair
  // may be exact, and the pairs are few.
  stb_compress_bc4_block(out, alphas);
  Pair best = {out[0], out[1], alphaBlockError(out, alphas, mask)};
  if (best.error == 0) return;
  const AlphaCounts counts = countsOf(alphas, mask);
  if (best.error > STB_CLOSE_ENOUGH || counts.distinct <= FEW_ALPHAS) searchAlphaBlock(counts, alphas, best, out);
}
