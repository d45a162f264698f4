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

inline __m128 decoded(const unsigned char* texel, const ByteLayout& layout, MipFilter filter) {
  static const Decoder DECODER;
  const unsigned char r = texel[layout.red], g = texel[layout.green], b = texel[layout.blue];
  const float a = layout.alpha ? float(texel[3]) : 255.0f;
  switch (filter) {
    case MipFilter::LinearLight:
      return _mm_setr_ps(DECODER.light[r], DECODER.light[g], DECODER.light[b], a);
    case MipFilter::UnitVectors:
      return _mm_setr_ps(r / 127.5f - 1, g / 127.5f - 1, b / 127.5f - 1, a);
    case MipFilter::Stored:
      break;
  }
  return _mm_setr_ps(float(r), float(g), float(b), a);
}

// What a source column gives one target row, six vectors of R, G, B and
// A side by side in MipScratch's floats: its texels in the rows of the
// row's taps weighed and summed, the range of its texels in the row's
// neighbourhood, and where the rows' alpha varies also the colour weighted
// by alpha and the range of the visible texels (none: low above high).
enum ColumnPart { SUM, LOW, HIGH, WEIGHTED, VISIBLE_LOW, VISIBLE_HIGH, COLUMN_PARTS };

inline __m128 columnPart(const float* columns, unsigned x, ColumnPart part) {
  return _mm_loadu_ps(columns + (std::size_t(x) * COLUMN_PARTS + part) * 4);
}

inline void setColumnPart(float* columns, unsigned x, ColumnPart part, __m128 value) {
  _mm_storeu_ps(columns + (std::size_t(x) * COLUMN_PARTS + part) * 4, value);
}

// The lanes of `mask` from `a`, the others from `b`.
inline __m128 select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }

// The source rows one target row reads, from `first`, each a pointer to its
// first texel.
struct SourceRows {
  const unsigned char* row[2 * KERNEL_RADIUS];
  unsigned first = 0, count = 0;
  unsigned width = 0;
  ByteLayout layout;
};

bool opaqueRows(const SourceRows& rows) {
  if (!rows.layout.alpha) return true;
  for (unsigned r = 0; r < rows.count; ++r) {
    const unsigned char* texel = rows.row[r] + 3;
    for (unsigned x = 0; x < rows.width; ++x, texel += rows.layout.channels) {
      if (*texel != 255) return false;
    }
  }
  return true;
}

inline float lane(__m128 v, int i) {
  alignas(16) float f[4];
  _mm_store_ps(f, v);
  return f[i];
}

// Halves round up, as the weights of a halving summed in floats can fall
// a hair below what they give exactly (0.5 of 0 and 255 is 127.5).
inline unsigned char rounded(float value) {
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
    case MipFilter::LinearLight:
      for (int c = 0; c < 3; ++c) {
        const float light = std::min(1.0f, std::max(0.0f, v[c]));
        out[c] = srgbOf(static_cast<std::uint32_t>(light * float(LINEAR_ONE) + 0.5f));
      }
      break;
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

// Filters one target row of `targetWidth` texels into `out` from `rows`
// with the vertical taps `down`, through the floats of `columns`.
void filterTargetRow(const SourceRows& rows, const Taps& down, unsigned targetWidth, MipFilter filter,
                     float* columns, unsigned char* out) {
  const unsigned width = rows.width;
  const std::size_t stride = rows.layout.channels;
  // Vectors are summed plainly, alpha aside: a normal map's alpha is no
  // transparency.
  const bool plain = filter == MipFilter::UnitVectors || opaqueRows(rows);
  const __m128 none = _mm_set1_ps(1e30f), noneBelow = _mm_set1_ps(-1e30f);
  for (unsigned x = 0; x < width; ++x) {
    __m128 sum = _mm_setzero_ps(), low = none, high = noneBelow;
    __m128 weighted = _mm_setzero_ps(), visibleLow = none, visibleHigh = noneBelow;
    for (unsigned r = 0; r < rows.count; ++r) {
      const unsigned y = rows.first + r;
      const unsigned char* texel = rows.row[r] + x * stride;
      const __m128 value = decoded(texel, rows.layout, filter);
      if (y >= down.first && y < down.first + down.count) {
        const __m128 w = _mm_set1_ps(down.weight[y - down.first]);
        sum = _mm_add_ps(sum, _mm_mul_ps(w, value));
        if (!plain) {
          const __m128 alpha = _mm_shuffle_ps(value, value, _MM_SHUFFLE(3, 3, 3, 3));
          weighted = _mm_add_ps(weighted, _mm_mul_ps(_mm_mul_ps(w, alpha), value));
        }
      }
      if (y >= down.low && y <= down.high) {
        low = _mm_min_ps(low, value);
        high = _mm_max_ps(high, value);
        if (!plain && texel[3] > 0) {
          visibleLow = _mm_min_ps(visibleLow, value);
          visibleHigh = _mm_max_ps(visibleHigh, value);
        }
      }
    }
    setColumnPart(columns, x, SUM, sum);
    setColumnPart(columns, x, LOW, low);
    setColumnPart(columns, x, HIGH, high);
    if (plain) continue;
    setColumnPart(columns, x, WEIGHTED, weighted);
    setColumnPart(columns, x, VISIBLE_LOW, visibleLow);
    setColumnPart(columns, x, VISIBLE_HIGH, visibleHigh);
  }
  const __m128 colourLanes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  for (unsigned x = 0; x < targetWidth; ++x, out += 4) {
    const Taps across = tapsOf(x, width, targetWidth);
    __m128 sum = _mm_setzero_ps(), weighted = _mm_setzero_ps();
    for (unsigned i = 0; i < across.count; ++i) {
      const __m128 w = _mm_set1_ps(across.weight[i]);
      sum = _mm_add_ps(sum, _mm_mul_ps(w, columnPart(columns, across.first + i, SUM)));
      if (!plain) weighted = _mm_add_ps(weighted, _mm_mul_ps(w, columnPart(columns, across.first + i, WEIGHTED)));
    }
    __m128 low = none, high = noneBelow, visibleLow = none, visibleHigh = noneBelow;
    for (unsigned i = across.low; i <= across.high; ++i) {
      low = _mm_min_ps(low, columnPart(columns, i, LOW));
      high = _mm_max_ps(high, columnPart(columns, i, HIGH));
      if (plain) continue;
      visibleLow = _mm_min_ps(visibleLow, columnPart(columns, i, VISIBLE_LOW));
      visibleHigh = _mm_max_ps(visibleHigh, columnPart(columns, i, VISIBLE_HIGH));
    }
    // Colour weighted by alpha, so that transparent texels do not bleed
    // into visible ones, held to the visible texels' range; where next to
    // nothing shows, the plain colour, as every texel weighs the same.
    const float alpha = lane(sum, 3);
    if (!plain && alpha >= 0.5f && lane(visibleLow, 3) <= lane(visibleHigh, 3)) {
      encode(select(colourLanes, _mm_div_ps(weighted, _mm_set1_ps(alpha)), sum),
             select(colourLanes, visibleLow, low), select(colourLanes, visibleHigh, high), filter, out);
    } else {
      encode(sum, low, high, filter, out);
    }
  }
}

// The rows of `view` that target row `y` of a `targetHeight` level reads,
// with its vertical taps.
SourceRows sourceRowsOf(const LevelView& view, unsigned y, unsigned targetHeight, Taps& down) {
  down = tapsOf(y, view.height, targetHeight);
  SourceRows rows;
  rows.first = std::min(down.first, down.low);
  rows.count = std::max(down.first + down.count - 1, down.high) - rows.first + 1;
  rows.width = view.width;
  rows.layout = view.layout;
  for (unsigned r = 0; r < rows.count; ++r) rows.row[r] = rowOf(view, rows.first + r);
  return rows;
}

// Filters target row `y` of a `targetWidth` x `targetHeight` level into
// `out` from the level `top` above it.
void filterRowOf(const LevelView& top, unsigned y, unsigned char* out, unsigned targetWidth,
                 unsigned targetHeight, MipScratch& scratch, MipFilter filter) {
  Taps down;
  const SourceRows rows = sourceRowsOf(top, y, targetHeight, down);
  const std::size_t floats = std::size_t(top.width) * COLUMN_PARTS * 4;
  if (scratch.columns.size() < floats) scratch.columns.resize(floats);
  filterTargetRow(rows, down, targetWidth, filter, scratch.columns.data(), out);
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
