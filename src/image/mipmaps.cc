// Filtered mipmaps: each level from the one above by a Kaiser-windowed sinc where a side halves exactly and a box where it is odd, of the stored values, the light they stand for or the vectors they hold, held to the range of the texels around each target texel.
#include "image/mipmaps.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>

#include "common/thread_bands.h"
#include "format/dds_format.h"
#include "image/linear_light.h"

namespace {

// Fewer target texels than this a thread are filtered where they are asked for.
const std::size_t MIN_BAND_TEXELS = 1 << 16;

// The kernel's half width in source texels: three target texels.
const int KERNEL_RADIUS = 6;
// Kaiser's alpha: the window's trade of sharpness against ringing.
const double KAISER_ALPHA = 4.0;

// The modified Bessel function of the first kind, order 0, by its series:
// only sums, products and quotients, so that every system gives the same
// weights to the bit.
double besselI0(double x) {
  double sum = 1, term = 1;
  const double quarter = x * x / 4;
  for (int k = 1; k < 40; ++k) {
    term *= quarter / (double(k) * k);
    sum += term;
  }
  return sum;
}

// The weights of a target texel's twelve source texels when a side halves,
// from the nearest out: a sinc of the target's rate, sin(pi d / 2) /
// (pi d / 2) at the texel's distance d from the target's centre (d = 0.5,
// 1.5, ..., 5.5, where the sine is plus or minus the square root of a
// half), times a Kaiser window of radius six, the twelve summing to 1.
struct HalvingKernel {
  float weight[KERNEL_RADIUS];
  HalvingKernel() {
    const double pi = 3.14159265358979323846, root = std::sqrt(0.5);
    static const int SIGN[KERNEL_RADIUS] = {1, 1, -1, -1, 1, 1};  // of sin((2k + 1) pi / 4)
    double raw[KERNEL_RADIUS], sum = 0;
    for (int k = 0; k < KERNEL_RADIUS; ++k) {
      const double d = k + 0.5, x = pi * d / 2, r = d / KERNEL_RADIUS;
      raw[k] = SIGN[k] * root / x * besselI0(KAISER_ALPHA * std::sqrt(1 - r * r)) / besselI0(KAISER_ALPHA);
      sum += 2 * raw[k];
    }
    for (int k = 0; k < KERNEL_RADIUS; ++k) weight[k] = float(raw[k] / sum);
  }
};

// Along one axis, what target texel `t` takes from the source: `count`
// texels from `first`, each with its weight, and the neighbourhood whose
// range it is held to, `low` to `high`: the texels it covers and one more
// either side.
struct Taps {
  unsigned first = 0, count = 0;
  float weight[2 * KERNEL_RADIUS];
  unsigned low = 0, high = 0;
};

Taps tapsOf(unsigned t, unsigned sourceSize, unsigned targetSize) {
  Taps taps;
  const Span span = spanOf(t, sourceSize, targetSize);
  taps.low = span.first > 0 ? span.first - 1 : 0;
  taps.high = std::min(span.first + span.count, sourceSize - 1);
  const int centre = 2 * int(t);  // the target's centre lies between centre and centre + 1
  if (sourceSize != 2 * targetSize || centre < KERNEL_RADIUS - 1 || centre + KERNEL_RADIUS >= int(sourceSize)) {
    // An odd side, a side of 1, or a texel whose kernel would reach past
    // the edge: the box of the texels it covers. Whatever stood in for the
    // texels beyond would bend the edge's texels (a mirror tilts a ramp's
    // mean, a repeated edge texel keeps half of a pattern of alternate
    // texels), and the box weighs every texel alike, as the sinc does.
    taps.first = span.first;
    taps.count = span.count;
    for (unsigned i = 0; i < span.count; ++i) taps.weight[i] = 1.0f / float(span.count);
    return taps;
  }
  static const HalvingKernel KERNEL;
  taps.first = unsigned(centre - KERNEL_RADIUS + 1);
  taps.count = 2 * KERNEL_RADIUS;
  for (int k = 0; k < KERNEL_RADIUS; ++k) {
    taps.weight[KERNEL_RADIUS - 1 - k] = KERNEL.weight[k];
    taps.weight[KERNEL_RADIUS + k] = KERNEL.weight[k];
  }
  return taps;
}

// Each channel's value in the space the filter works in: R, G, B and A.
struct Decoder {
  float light[256];  // sRGB-encoded values as light, 1 the full
  Decoder() {
    for (int v = 0; v < 256; ++v) light[v] = float(linearLightOf(static_cast<unsigned char>(v))) / float(LINEAR_ONE);
  }
};

// Puts row `y` of `view` into `out` as the filter's floats, four to a
// texel. Returns true when every texel of it is opaque.
bool decodeRow(const LevelView& view, unsigned y, MipFilter filter, float* out) {
  static const Decoder DECODER;
  const ByteLayout& layout = view.layout;
  const unsigned char* texel = rowOf(view, y);
  unsigned leastAlpha = 255;
  for (unsigned x = 0; x < view.width; ++x, texel += layout.channels, out += 4) {
    const unsigned char r = texel[layout.red], g = texel[layout.green], b = texel[layout.blue];
    const unsigned char a = layout.alpha ? texel[3] : 255;
    leastAlpha = std::min<unsigned>(leastAlpha, a);
    switch (filter) {
      case MipFilter::LinearLight:
        out[0] = DECODER.light[r], out[1] = DECODER.light[g], out[2] = DECODER.light[b];
        break;
      case MipFilter::UnitVectors:
        out[0] = r / 127.5f - 1, out[1] = g / 127.5f - 1, out[2] = b / 127.5f - 1;
        break;
      case MipFilter::Stored:
        out[0] = r, out[1] = g, out[2] = b;
        break;
    }
    out[3] = a;
  }
  return leastAlpha == 255;
}

// The lanes of `mask` from `a`, the others from `b`.
inline __m128 select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }

inline __m128 at(const float* floats, std::size_t texel) { return _mm_loadu_ps(floats + 4 * texel); }

// What a source column gives one target row, vectors of R, G, B and A in
// MipScratch's columns: its texels in the rows of the row's taps weighed
// and summed, the range of its texels in the row's neighbourhood, and where
// the rows' alpha varies also the colour weighted by alpha and the range of
// the visible texels (none: low above high).
enum ColumnPart { SUM, LOW, HIGH, WEIGHTED, VISIBLE_LOW, VISIBLE_HIGH, COLUMN_PARTS };

inline float* part(std::vector<float>& columns, unsigned width, ColumnPart which) {
  return columns.data() + std::size_t(which) * width * 4;
}

// The decoded rows a target row reads, from `first`.
struct DecodedRows {
  const float* row[2 * KERNEL_RADIUS + 2];
  unsigned first = 0, count = 0;
  bool opaque = true;
};

// The rows `first` to `first + count - 1` of `view` as the filter's floats,
// decoded once: consecutive target rows share most of their source rows.
DecodedRows decodedRows(const LevelView& view, unsigned first, unsigned count, MipFilter filter,
                        MipScratch& scratch) {
  const std::size_t rowFloats = std::size_t(view.width) * 4;
  if (scratch.texels != view.texels || scratch.width != view.width || scratch.height != view.height ||
      scratch.filter != int(filter) || scratch.decoded.size() < MipScratch::ROWS * rowFloats) {
    scratch.decoded.resize(MipScratch::ROWS * rowFloats);
    std::fill(std::begin(scratch.rowIn), std::end(scratch.rowIn), -1);
    scratch.texels = view.texels;
    scratch.width = view.width;
    scratch.height = view.height;
    scratch.filter = int(filter);
  }
  DecodedRows rows;
  rows.first = first;
  rows.count = count;
  for (unsigned r = 0; r < count; ++r) {
    const unsigned y = first + r, slot = y % MipScratch::ROWS;
    float* floats = scratch.decoded.data() + slot * rowFloats;
    if (scratch.rowIn[slot] != int(y)) {
      scratch.opaque[slot] = decodeRow(view, y, filter, floats);
      scratch.rowIn[slot] = int(y);
    }
    rows.row[r] = floats;
    rows.opaque = rows.opaque && scratch.opaque[slot];
  }
  return rows;
}

// The sum of texel `offset` of each of `taps.count` rows or columns at
// `source`, each weighed by its tap; a halving's twelve in pairs the same
// distance out, from the farthest in.
inline __m128 weighedSum(const float* const* source, std::size_t offset, const Taps& taps) {
  __m128 sum = _mm_setzero_ps();
  if (taps.count == 2 * KERNEL_RADIUS) {
    for (int k = KERNEL_RADIUS - 1; k >= 0; --k) {
      const __m128 pair = _mm_add_ps(at(source[KERNEL_RADIUS - 1 - k], offset), at(source[KERNEL_RADIUS + k], offset));
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(taps.weight[KERNEL_RADIUS + k]), pair));
    }
    return sum;
  }
  for (unsigned i = 0; i < taps.count; ++i) {
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(taps.weight[i]), at(source[i], offset)));
  }
  return sum;
}

// Each column's sum of its texels in the twelve rows `rows` of a halving,
// weighed by `taps`, as weighedSum gives it, for the N columns from `x`:
// several columns at a time, so that each row's place is read once for
// all of them (read for every texel, the places were as many loads as the
// texels).
template <int N>
void halvingSums(const float* const* rows, const Taps& taps, std::size_t x, float* sums) {
  __m128 sum[N];
  for (int i = 0; i < N; ++i) sum[i] = _mm_setzero_ps();
  for (int k = KERNEL_RADIUS - 1; k >= 0; --k) {
    const float* near = rows[KERNEL_RADIUS - 1 - k] + 4 * x;
    const float* far = rows[KERNEL_RADIUS + k] + 4 * x;
    const __m128 weight = _mm_set1_ps(taps.weight[KERNEL_RADIUS + k]);
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i) {
      sum[i] = _mm_add_ps(sum[i], _mm_mul_ps(weight, _mm_add_ps(at(near, i), at(far, i))));
    }
  }
  for (int i = 0; i < N; ++i) _mm_storeu_ps(sums + 4 * (x + i), sum[i]);
}

// The least and the most of the texels of the N columns from `x` in the
// `count` rows `rows`, into `lows` and `highs`, all N at a time.
template <int N>
void columnRanges(const float* const* rows, unsigned count, std::size_t x, float* lows, float* highs) {
  __m128 low[N], high[N];
  for (int i = 0; i < N; ++i) low[i] = high[i] = at(rows[0], x + i);
  for (unsigned r = 1; r < count; ++r) {
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i) {
      low[i] = _mm_min_ps(low[i], at(rows[r], x + i));
      high[i] = _mm_max_ps(high[i], at(rows[r], x + i));
    }
  }
  for (int i = 0; i < N; ++i) {
    _mm_storeu_ps(lows + 4 * (x + i), low[i]);
    _mm_storeu_ps(highs + 4 * (x + i), high[i]);
  }
}

inline unsigned char rounded(float value) {
  // Halves round up, as the weights of a halving summed in floats can fall
  // a hair below what they give exactly (0.5 of 0 and 255 is 127.5).
  return static_cast<unsigned char>(std::min(255.0f, std::max(0.0f, value)) + 0.5f + 1e-3f);
}

// Writes target texel `out` from its filtered channels `value`, held to
// `low` .. `high`, in the filter's space.
inline void encode(__m128 value, __m128 low, __m128 high, MipFilter filter, unsigned char* out) {
  value = _mm_min_ps(_mm_max_ps(value, low), high);
  alignas(16) float v[4];
  _mm_store_ps(v, value);
  switch (filter) {
    case MipFilter::Stored:
      for (int c = 0; c < 3; ++c) out[c] = rounded(v[c]);
      break;
    case MipFilter::LinearLight: {
      // The lights held to 0..1 and scaled side by side, then encoded by
      // one call: one for each channel was a sixth of the filter's time.
      const __m128 light = _mm_min_ps(_mm_max_ps(value, _mm_setzero_ps()), _mm_set1_ps(1));
      const __m128 scaled = _mm_add_ps(_mm_mul_ps(light, _mm_set1_ps(float(LINEAR_ONE))), _mm_set1_ps(0.5f));
      alignas(16) std::uint32_t lights[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(lights), _mm_cvttps_epi32(scaled));
      srgbOfEach(lights, 3, out);
      break;
    }
    case MipFilter::UnitVectors: {
      // Vectors that cancel sum to nothing but the floats' rounding: such a
      // texel faces straight out.
      const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      const bool some = length > 1e-3f;
      const float unit[3] = {some ? v[0] / length : 0.0f, some ? v[1] / length : 0.0f,
                             some ? v[2] / length : 1.0f};
      for (int c = 0; c < 3; ++c) out[c] = rounded((unit[c] + 1) * 127.5f);
      break;
    }
  }
  out[3] = rounded(v[3]);
}

// A target row's sums and ranges of every source column (ColumnPart),
// the last three only where its rows are not `plain`.
struct Columns {
  const float *sum, *low, *high;
  const float *weighted, *visibleLow, *visibleHigh;
  bool plain;
};

// Target texel `x` of a halving whose kernel lies within the row, of
// plain columns.
inline void filterInnerTexel(const Columns& columns, unsigned x, MipFilter filter, unsigned char* out) {
  static const HalvingKernel KERNEL;
  const float* centre = columns.sum + 8 * std::size_t(x);
  __m128 sum = _mm_setzero_ps();
  for (int k = KERNEL_RADIUS - 1; k >= 0; --k) {
    const __m128 pair = _mm_add_ps(_mm_loadu_ps(centre - 4 * k), _mm_loadu_ps(centre + 4 * (k + 1)));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(KERNEL.weight[k]), pair));
  }
  const float* low = columns.low + 4 * (2 * std::size_t(x) - 1);
  const float* high = columns.high + 4 * (2 * std::size_t(x) - 1);
  encode(sum, _mm_min_ps(_mm_min_ps(at(low, 0), at(low, 1)), _mm_min_ps(at(low, 2), at(low, 3))),
         _mm_max_ps(_mm_max_ps(at(high, 0), at(high, 1)), _mm_max_ps(at(high, 2), at(high, 3))), filter, out);
}

// A target texel's weighed sum of the columns' `sums` at its taps
// `across`, and the least of their `lows` and the most of their `highs`
// over its neighbourhood.
struct Filtered {
  __m128 sum, low, high;
};
Filtered filteredAcross(const float* sums, const float* lows, const float* highs, const Taps& across) {
  const float* taps[2 * KERNEL_RADIUS];
  for (unsigned i = 0; i < across.count; ++i) taps[i] = sums + 4 * std::size_t(across.first + i);
  Filtered filtered{weighedSum(taps, 0, across), at(lows, across.low), at(highs, across.low)};
  for (unsigned i = across.low + 1; i <= across.high; ++i) {
    filtered.low = _mm_min_ps(filtered.low, at(lows, i));
    filtered.high = _mm_max_ps(filtered.high, at(highs, i));
  }
  return filtered;
}

// Any target texel, from its taps `across`.
void filterTexel(const Columns& columns, const Taps& across, MipFilter filter, unsigned char* out) {
  const Filtered plain = filteredAcross(columns.sum, columns.low, columns.high, across);
  const __m128 sum = plain.sum, low = plain.low, high = plain.high;
  if (columns.plain) {
    encode(sum, low, high, filter, out);
    return;
  }
  // Colour weighted by alpha, so that transparent texels do not bleed into
  // visible ones, held to the visible texels' range; where next to nothing
  // shows, the plain colour, as every texel weighs the same.
  const Filtered visible = filteredAcross(columns.weighted, columns.visibleLow, columns.visibleHigh, across);
  const __m128 colour = visible.sum, visibleLow = visible.low, visibleHigh = visible.high;
  alignas(16) float alpha[4], shows[4], shown[4];
  _mm_store_ps(alpha, sum);
  _mm_store_ps(shows, visibleLow);
  _mm_store_ps(shown, visibleHigh);
  if (alpha[3] >= 0.5f && shows[3] <= shown[3]) {
    const __m128 colourLanes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    encode(select(colourLanes, _mm_div_ps(colour, _mm_set1_ps(alpha[3])), sum),
           select(colourLanes, visibleLow, low), select(colourLanes, visibleHigh, high), filter, out);
  } else {
    encode(sum, low, high, filter, out);
  }
}

// Filters target row `y` of a `targetWidth` x `targetHeight` level into
// `out` from the level `top` above it.
void filterRowOf(const LevelView& top, unsigned y, unsigned char* out, unsigned targetWidth,
                 unsigned targetHeight, MipScratch& scratch, MipFilter filter) {
  const unsigned width = top.width;
  const Taps down = tapsOf(y, top.height, targetHeight);
  const unsigned first = std::min(down.first, down.low);
  const unsigned end = std::max(down.first + down.count - 1, down.high) + 1;
  const DecodedRows rows = decodedRows(top, first, end - first, filter, scratch);
  // Vectors are summed plainly, alpha aside: a normal map's alpha is no
  // transparency.
  const bool plain = filter == MipFilter::UnitVectors || rows.opaque;
  const std::size_t parts = plain ? HIGH + 1 : COLUMN_PARTS;
  if (scratch.columns.size() < parts * width * 4) scratch.columns.resize(parts * width * 4);
  float* sums = part(scratch.columns, width, SUM);
  float* lows = part(scratch.columns, width, LOW);
  float* highs = part(scratch.columns, width, HIGH);
  const float* const* tapRows = rows.row + (down.first - first);
  const float* const* nearRows = rows.row + (down.low - first);
  const unsigned nearCount = down.high - down.low + 1;
  std::size_t column = 0;
  if (down.count == 2 * KERNEL_RADIUS) {
    for (; column + 4 <= width; column += 4) halvingSums<4>(tapRows, down, column, sums);
  }
  for (; column < width; ++column) _mm_storeu_ps(sums + 4 * column, weighedSum(tapRows, column, down));
  for (column = 0; column + 4 <= width; column += 4) columnRanges<4>(nearRows, nearCount, column, lows, highs);
  for (; column < width; ++column) columnRanges<1>(nearRows, nearCount, column, lows, highs);
  float* weighted = nullptr;
  float* visibleLows = nullptr;
  float* visibleHighs = nullptr;
  const __m128 none = _mm_set1_ps(1e30f), noneBelow = _mm_set1_ps(-1e30f);
  if (!plain) {
    weighted = part(scratch.columns, width, WEIGHTED);
    visibleLows = part(scratch.columns, width, VISIBLE_LOW);
    visibleHighs = part(scratch.columns, width, VISIBLE_HIGH);
    for (unsigned x = 0; x < width; ++x) {
      __m128 sum = _mm_setzero_ps();
      for (unsigned i = 0; i < down.count; ++i) {
        const __m128 value = at(tapRows[i], x);
        const __m128 alpha = _mm_shuffle_ps(value, value, _MM_SHUFFLE(3, 3, 3, 3));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(down.weight[i]), alpha), value));
      }
      __m128 low = none, high = noneBelow;
      for (unsigned r = 0; r < nearCount; ++r) {
        const __m128 value = at(nearRows[r], x);
        if (nearRows[r][4 * x + 3] > 0) {
          low = _mm_min_ps(low, value);
          high = _mm_max_ps(high, value);
        }
      }
      _mm_storeu_ps(weighted + 4 * x, sum);
      _mm_storeu_ps(visibleLows + 4 * x, low);
      _mm_storeu_ps(visibleHighs + 4 * x, high);
    }
  }
  const Columns columns = {sums, lows, highs, weighted, visibleLows, visibleHighs, plain};
  // Along a halving, the texels whose kernel stays within the row are the
  // bulk of every level: their taps need not be worked out one by one.
  const unsigned inner = width == 2 * targetWidth && targetWidth > 3 ? targetWidth - 3 : 0;
  for (unsigned x = 0; x < targetWidth; ++x) {
    if (plain && x >= 3 && x < inner) {
      filterInnerTexel(columns, x, filter, out + 4 * std::size_t(x));
    } else {
      filterTexel(columns, tapsOf(x, width, targetWidth), filter, out + 4 * std::size_t(x));
    }
  }
}

}  // namespace

Span spanOf(unsigned t, unsigned sourceSize, unsigned targetSize) {
  const unsigned first = std::min(2 * t, sourceSize - 1);
  const unsigned last = t + 1 == targetSize ? sourceSize - 1 : std::min(2 * t + 1, sourceSize - 1);
  return {first, last - first + 1};
}

void filterLevel(const unsigned char* source, unsigned sourceWidth,
                 unsigned sourceHeight, unsigned char* target,
                 unsigned targetWidth, unsigned targetHeight, MipFilter filter) {
  filterRows(source, sourceWidth, sourceHeight, target, targetWidth, targetHeight, 0,
             targetHeight, filter);
}

void filterRows(const unsigned char* source, unsigned sourceWidth, unsigned sourceHeight,
                unsigned char* target, unsigned targetWidth, unsigned targetHeight,
                unsigned firstRow, unsigned endRow, MipFilter filter) {
  LevelView view;
  view.texels = source;
  view.width = sourceWidth;
  view.height = sourceHeight;
  MipScratch scratch;
  for (unsigned y = firstRow; y < endRow; ++y) {
    filterRowOf(view, y, target + std::size_t(y) * targetWidth * 4, targetWidth, targetHeight, scratch, filter);
  }
}

RgbaImage levelBelow(const LevelView& top) {
  RgbaImage level;
  level.width = dds::nextLevelSide(top.width);
  level.height = dds::nextLevelSide(top.height);
  level.texels.resize(std::size_t(level.width) * level.height * 4);
  return level;
}

void filterRowBelow(const LevelView& top, unsigned y, RgbaImage& below, MipScratch& scratch,
                    MipFilter filter) {
  filterRowOf(top, y, below.texels.data() + std::size_t(y) * below.width * 4, below.width, below.height,
              scratch, filter);
}

bool buildMipChain(MipChain& chain, unsigned threads, MipFilter filter) {
  try {
    while (chain.back().width > 1 || chain.back().height > 1) {
      const RgbaImage& above = chain.back();
      RgbaImage level;
      level.width = dds::nextLevelSide(above.width);
      level.height = dds::nextLevelSide(above.height);
      level.texels.resize(std::size_t(level.width) * level.height * 4);
      runInBands(level.height, threads, MIN_BAND_TEXELS / level.width + 1,
                 [&](std::size_t first, std::size_t end) {
                   filterRows(above.texels.data(), above.width, above.height, level.texels.data(),
                              level.width, level.height, static_cast<unsigned>(first),
                              static_cast<unsigned>(end), filter);
                 });
      chain.push_back(std::move(level));
    }
    return true;
  } catch (const std::bad_alloc&) {
    chain.resize(1);
    return false;
  }
}
