// DXT colour blocks fitted here: texels ordered along their principal axis, a search of cuts of that order into the block's colours with endpoints rounded as stored, endpoints rounded best for the indices, and exact tables for one colour.
#include "bc/colour_block.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "bc/cut_search.h"

int widestCutSearch() {
#ifdef VSC2DDS_WIDE_CUT_SEARCH
  __builtin_cpu_init();  // static initializers may run before libgcc's
  if (__builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0) return 16;
  if (__builtin_cpu_supports("avx2") != 0) return 8;
#endif
  return 4;
}

int cutSearchLanes = widestCutSearch();

namespace {

const int MOST[3] = {31, 63, 31};  // 5:6:5

// The 8-bit value a 5- or 6-bit endpoint widens to, its top bits repeated.
int widened(int value, int channel) {
  return channel == 1 ? (value << 2 | value >> 4) : (value << 3 | value >> 2);
}

// Every value here is a whole number below 2^24, so float sums and
// squares of them are exact: the errors compared are the block's own.
float horizontalSum(__m128 v) {
  v = _mm_add_ps(v, _mm_movehl_ps(v, v));
  return _mm_cvtss_f32(_mm_add_ss(v, _mm_shuffle_ps(v, v, 1)));
}

// The sixteen texels, R, G and B apart, four texels to a vector, and each
// texel's R, G, B and a zero side by side.
struct Texels {
  __m128 c[3][4];
  __m128 texel[16];
};

void readTexels(const unsigned char rgba[64], Texels& texels) {
  const __m128i low = _mm_set1_epi32(0xFF);
  for (int g = 0; g < 4; ++g) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + 16 * g));
    for (int c = 0; c < 3; ++c) {
      texels.c[c][g] = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(four, 8 * c), low));
    }
  }
  const __m128i zero = _mm_setzero_si128(), rgb = _mm_setr_epi32(-1, -1, -1, 0);
  for (int i = 0; i < 16; ++i) {
    int bytes;
    std::memcpy(&bytes, rgba + 4 * i, 4);
    const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
    texels.texel[i] = _mm_cvtepi32_ps(_mm_and_si128(wide, rgb));
  }
}

// Two endpoints of 5:6:5, each channel apart, the mode, and each texel's
// index into the colours they decode to (0 and 1 the endpoints, then 2 and
// 3 between them) with the summed squared error that gives.
struct Fit {
  int q[2][3] = {};
  bool three = false;
  float error = 1e30f;
  unsigned char index[16] = {};
};

bool sameEndpoints(const Fit& a, const Fit& b) { return std::memcmp(a.q, b.q, sizeof a.q) == 0; }

// The sixteen indices, four to a vector, as bytes, and back. One store of
// all sixteen, read whole: indices stored a byte at a time would keep the
// load that reads them waiting until every store had left.
void storeIndices(const __m128i indices[4], unsigned char index[16]) {
  const __m128i bytes =
      _mm_packus_epi16(_mm_packs_epi32(indices[0], indices[1]), _mm_packs_epi32(indices[2], indices[3]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(index), bytes);
}

void loadIndices(const unsigned char index[16], __m128i indices[4]) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(index));
  const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
  indices[0] = _mm_unpacklo_epi16(low, zero);
  indices[1] = _mm_unpackhi_epi16(low, zero);
  indices[2] = _mm_unpacklo_epi16(high, zero);
  indices[3] = _mm_unpackhi_epi16(high, zero);
}

// Gives each texel its closest decoded colour and sets the fit's error.
// The colours between the endpoints are (2a + b) / 3 and (a + 2b) / 3, or
// (a + b) / 2, rounded down as the block decodes. DXT1's fourth colour in
// three-colour blocks is transparent, never chosen.
void evaluate(const Texels& texels, Fit& fit) {
  float palette[3][4];
  for (int c = 0; c < 3; ++c) {
    const int a = widened(fit.q[0][c], c), b = widened(fit.q[1][c], c);
    palette[c][0] = float(a);
    palette[c][1] = float(b);
    palette[c][2] = float(fit.three ? (a + b) / 2 : (2 * a + b) / 3);
    palette[c][3] = float(fit.three ? (a + b) / 2 : (a + 2 * b) / 3);
  }
  const int colours = fit.three ? 3 : 4;
  __m128 total = _mm_setzero_ps();
  __m128i indices[4];
  for (int g = 0; g < 4; ++g) {
    __m128 best = _mm_set1_ps(1e30f), chosen = _mm_setzero_ps();
    for (int k = 0; k < colours; ++k) {
      const __m128 r = _mm_sub_ps(texels.c[0][g], _mm_set1_ps(palette[0][k]));
      const __m128 gr = _mm_sub_ps(texels.c[1][g], _mm_set1_ps(palette[1][k]));
      const __m128 b = _mm_sub_ps(texels.c[2][g], _mm_set1_ps(palette[2][k]));
      const __m128 distance =
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(r, r), _mm_mul_ps(gr, gr)), _mm_mul_ps(b, b));
      const __m128 closer = _mm_cmplt_ps(distance, best);
      best = _mm_min_ps(distance, best);
      chosen = _mm_or_ps(_mm_and_ps(closer, _mm_set1_ps(float(k))), _mm_andnot_ps(closer, chosen));
    }
    total = _mm_add_ps(total, best);
    indices[g] = _mm_cvttps_epi32(chosen);
  }
  storeIndices(indices, fit.index);
  fit.error = horizontalSum(total);
}

// The 5- and 6-bit steps (`grid`) and their widening (`widen`, over 16) of
// cut_search.h, in lanes of R, G and B, or of one channel four times.
struct Steps {
  __m128 grid;
  __m128i widen;
};
const Steps STEPS_565 = {_mm_setr_ps(STEP_5, STEP_6, STEP_5, 0), _mm_setr_epi32(WIDEN_5, WIDEN_6, WIDEN_5, 0)};
const Steps STEPS_5 = {_mm_set1_ps(STEP_5), _mm_set1_epi32(WIDEN_5)};
const Steps STEPS_6 = {_mm_set1_ps(STEP_6), _mm_set1_epi32(WIDEN_6)};

// Each lane held to 0..255 and rounded to its steps.
__m128i quantized(__m128 value, const Steps& steps) {
  value = _mm_min_ps(_mm_max_ps(value, _mm_setzero_ps()), _mm_set1_ps(255));
  return _mm_cvtps_epi32(_mm_mul_ps(value, steps.grid));
}

// Each lane of endpoints widened as the block decodes.
__m128 widenedFrom(__m128i q, const Steps& steps) {
  return _mm_cvtepi32_ps(_mm_srli_epi32(_mm_mullo_epi16(q, steps.widen), 4));
}

// Each lane of `value`, whole and below 2^22, divided and rounded down.
__m128 wholeQuotient(__m128 value, float inverse) {
  return _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(value, _mm_set1_ps(inverse))));
}

const int BITS_SET[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// The inverse of the least squares' determinant for the endpoints' weights
// aa, bb and ab, or 0 where the indices fit no line.
constexpr float inverseDeterminant(float aa, float bb, float ab) {
  const float determinant = aa * bb - ab * ab;
  return determinant < 1e-3f ? 0 : 1 / determinant;
}

// The least squares of four colours' endpoints for every count of the
// sixteen texels taking each index: each endpoint's weight (aa, bb, ab)
// and the determinant's inverse, 0 where the indices fit no line. Worked
// out once by a block's own arithmetic, so the same bits, and no divisions
// for each rounding, whose wait the rest of the rounding waited for.
struct FourColourWeights {
  float aa, bb, ab, inverse;
};
struct FourColourTable {
  // Where the weights of counts c0, c1 and c2 of the first three indices
  // lie (the fourth takes the rest): at[c0][c1] + c2.
  short at[17][17] = {};
  FourColourWeights weights[969] = {};  // one for each split of 16 into four
  constexpr FourColourTable() {
    int next = 0;
    for (int c0 = 0; c0 <= 16; ++c0) {
      for (int c1 = 0; c0 + c1 <= 16; ++c1) {
        at[c0][c1] = static_cast<short>(next);
        for (int c2 = 0; c0 + c1 + c2 <= 16; ++c2, ++next) {
          const int c3 = 16 - c0 - c1 - c2;
          FourColourWeights& w = weights[next];
          w.aa = c0 + (c2 * 4 + c3) / 9.0f;
          w.bb = c1 + (c3 * 4 + c2) / 9.0f;
          w.ab = (c2 + c3) * 2 / 9.0f;
          w.inverse = inverseDeterminant(w.aa, w.bb, w.ab);
        }
      }
    }
  }
};
constexpr FourColourTable FOUR_COLOUR_TABLE;

// For each index, how many texels take it and the sums of their R, G and B
// (and a zero). Masks, not a scatter into the sums: texels of one index in
// a row would each wait for the last one's store. The sums are whole
// numbers, so their order of adding changes none.
void sumsByIndex(const Texels& texels, const unsigned char index[16], int count[4], __m128 sum[4]) {
  __m128i indices[4];
  loadIndices(index, indices);
  for (int k = 0; k < 4; ++k) {
    const __m128i value = _mm_set1_epi32(k);
    __m128 takes[4];
    count[k] = 0;
    for (int g = 0; g < 4; ++g) {
      takes[g] = _mm_castsi128_ps(_mm_cmpeq_epi32(indices[g], value));
      count[k] += BITS_SET[_mm_movemask_ps(takes[g])];
    }
    __m128 channel[4];
    for (int c = 0; c < 3; ++c) {
      channel[c] = _mm_add_ps(_mm_add_ps(_mm_and_ps(takes[0], texels.c[c][0]), _mm_and_ps(takes[1], texels.c[c][1])),
                              _mm_add_ps(_mm_and_ps(takes[2], texels.c[c][2]), _mm_and_ps(takes[3], texels.c[c][3])));
    }
    channel[3] = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(channel[0], channel[1], channel[2], channel[3]);
    sum[k] = _mm_add_ps(_mm_add_ps(channel[0], channel[1]), _mm_add_ps(channel[2], channel[3]));
  }
}

// For the indices the fit gave, the rounding of each channel's endpoints,
// each within one step of its least-squares value, whose decoded colours
// err least; false where the indices fit no line (all texels on one
// endpoint). With the indices fixed each channel's error is its own: a sum
// over the colours of how far each is from the texels that take it, so R,
// G and B are rounded side by side in lanes.
bool bestRounding(const Texels& texels, Fit& fit) {
  int count[4];
  __m128 sum[4];
  sumsByIndex(texels, fit.index, count, sum);
  // Least squares, each endpoint's weight in every colour: 1 and 0 at the
  // endpoints, 2/3 and 1/3 (or 1/2) between.
  float aa, ab, bb, inverseOf;
  __m128 ax, bx;
  if (fit.three) {
    aa = count[0] + count[2] * 0.25f;
    bb = count[1] + count[2] * 0.25f;
    ab = count[2] * 0.25f;
    inverseOf = inverseDeterminant(aa, bb, ab);
    const __m128 middle = _mm_mul_ps(sum[2], _mm_set1_ps(0.5f));
    ax = _mm_add_ps(sum[0], middle);
    bx = _mm_add_ps(sum[1], middle);
  } else {
    const FourColourWeights& w = FOUR_COLOUR_TABLE.weights[FOUR_COLOUR_TABLE.at[count[0]][count[1]] + count[2]];
    aa = w.aa, bb = w.bb, ab = w.ab, inverseOf = w.inverse;
    const __m128 third = _mm_set1_ps(1.0f / 3), twoThirds = _mm_set1_ps(2.0f / 3);
    ax = _mm_add_ps(sum[0], _mm_add_ps(_mm_mul_ps(sum[2], twoThirds), _mm_mul_ps(sum[3], third)));
    bx = _mm_add_ps(sum[1], _mm_add_ps(_mm_mul_ps(sum[3], twoThirds), _mm_mul_ps(sum[2], third)));
  }
  if (inverseOf == 0) return false;
  const __m128 inverse = _mm_set1_ps(inverseOf);
  const __m128i qa = quantized(
      _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(ax, _mm_set1_ps(bb)), _mm_mul_ps(bx, _mm_set1_ps(ab))), inverse), STEPS_565);
  const __m128i qb = quantized(
      _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(bx, _mm_set1_ps(aa)), _mm_mul_ps(ax, _mm_set1_ps(ab))), inverse), STEPS_565);
  // The endpoints a step either side, held to the channel's range: one held
  // back only tries a rounding twice.
  const __m128i one = _mm_set1_epi32(1), zero = _mm_setzero_si128();
  const __m128i most = _mm_setr_epi32(31, 63, 31, 0);
  __m128i roundings[2][3];
  __m128 wide[2][3];
  for (int e = 0; e < 2; ++e) {
    const __m128i q = e == 0 ? qa : qb;
    roundings[e][0] = _mm_max_epi16(_mm_sub_epi32(q, one), zero);
    roundings[e][1] = q;
    roundings[e][2] = _mm_min_epi16(_mm_add_epi32(q, one), most);
    for (int k = 0; k < 3; ++k) wide[e][k] = widenedFrom(roundings[e][k], STEPS_565);
  }
  // Each colour's error, less its texels' own squares: p * (n * p - 2 * sum).
  __m128 n[4], twice[4];
  for (int k = 0; k < 4; ++k) {
    n[k] = _mm_set1_ps(float(count[k]));
    twice[k] = _mm_add_ps(sum[k], sum[k]);
  }
  auto errorOf = [&](__m128 p, int k) { return _mm_mul_ps(p, _mm_sub_ps(_mm_mul_ps(n[k], p), twice[k])); };
  __m128 best = _mm_set1_ps(1e30f);
  __m128i choice = zero;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const __m128 a = wide[0][i], b = wide[1][j];
      __m128 error = _mm_add_ps(errorOf(a, 0), errorOf(b, 1));
      if (fit.three) {
        error = _mm_add_ps(error, errorOf(wholeQuotient(_mm_add_ps(a, b), 0.5f), 2));
      } else {
        const __m128 doubled = _mm_add_ps(a, a), doubledB = _mm_add_ps(b, b);
        // 1/3 rounded up as a float: a whole multiple of 3 stays whole.
        error = _mm_add_ps(error, errorOf(wholeQuotient(_mm_add_ps(doubled, b), 1.0f / 3), 2));
        error = _mm_add_ps(error, errorOf(wholeQuotient(_mm_add_ps(a, doubledB), 1.0f / 3), 3));
      }
      const __m128i better = _mm_castps_si128(_mm_cmplt_ps(error, best));
      best = _mm_min_ps(error, best);
      choice = _mm_or_si128(_mm_and_si128(better, _mm_set1_epi32(3 * i + j)), _mm_andnot_si128(better, choice));
    }
  }
  alignas(16) int chosen[4], endpoints[2][3][4];
  _mm_store_si128(reinterpret_cast<__m128i*>(chosen), choice);
  for (int e = 0; e < 2; ++e) {
    for (int k = 0; k < 3; ++k) _mm_store_si128(reinterpret_cast<__m128i*>(endpoints[e][k]), roundings[e][k]);
  }
  for (int c = 0; c < 3; ++c) {
    fit.q[0][c] = endpoints[0][chosen[c] / 3][c];
    fit.q[1][c] = endpoints[1][chosen[c] % 3][c];
  }
  return true;
}

// Rounds the endpoints best for the indices, gives the texels their closest
// colours again, and repeats while the error falls.
void refine(const Texels& texels, Fit& best) {
  for (int pass = 0; pass < 2; ++pass) {
    Fit next = best;
    if (!bestRounding(texels, next) || sameEndpoints(next, best)) return;
    evaluate(texels, next);
    if (next.error >= best.error) return;
    best = next;
  }
}

// The texels' principal axis: the covariance's leading eigenvector, by
// power iteration from the row of the channel of the widest spread.
void principalAxis(const Texels& texels, float axis[3]) {
  __m128 centred[3][4];
  for (int c = 0; c < 3; ++c) {
    const __m128 sum = _mm_add_ps(_mm_add_ps(texels.c[c][0], texels.c[c][1]),
                                  _mm_add_ps(texels.c[c][2], texels.c[c][3]));
    const __m128 mean = _mm_set1_ps(horizontalSum(sum) / 16);
    for (int g = 0; g < 4; ++g) centred[c][g] = _mm_sub_ps(texels.c[c][g], mean);
  }
  auto covariance = [&](int x, int y) {
    __m128 sum = _mm_setzero_ps();
    for (int g = 0; g < 4; ++g) sum = _mm_add_ps(sum, _mm_mul_ps(centred[x][g], centred[y][g]));
    return horizontalSum(sum);
  };
  const float rr = covariance(0, 0), rg = covariance(0, 1), rb = covariance(0, 2);
  const float gg = covariance(1, 1), gb = covariance(1, 2), bb = covariance(2, 2);
  float x, y, z;
  if (rr >= gg && rr >= bb) {
    x = rr, y = rg, z = rb;
  } else if (gg >= bb) {
    x = rg, y = gg, z = gb;
  } else {
    x = rb, y = gb, z = bb;
  }
  for (int iteration = 0; iteration < 6; ++iteration) {
    const float nx = rr * x + rg * y + rb * z, ny = rg * x + gg * y + gb * z,
                nz = rb * x + gb * y + bb * z;
    const float length = std::max({std::abs(nx), std::abs(ny), std::abs(nz)});
    if (length < 1e-12f) break;
    const float scale = 1 / length;
    x = nx * scale, y = ny * scale, z = nz * scale;
  }
  if (x == 0 && y == 0 && z == 0) x = y = z = 1;
  axis[0] = x;
  axis[1] = y;
  axis[2] = z;
}

// One cut of the texels in their order along the axis (CutGroup): the
// first texel of every run after the first. A run may be empty, so that
// the colours between the endpoints can hold the texels with the endpoints
// beyond them.
struct Cut {
  unsigned char at[3];
};

// The cuts searched in every block besides those near the axis's own:
// chosen one at a time, each the cut that most lowered the error of the
// blocks of other photographs, game textures and wallpapers than the
// benchmark's (bench/colour_block_cuts.cc over
// bench/colour_block_training_images.txt), in the order chosen. Each image
// weighs as much as any other, so that the cuts smooth gradients need (a
// run left empty at either end) are among them: an error summed over
// blocks alone is all busy photographs.
const Cut TABLE_CUTS[] = {
    {0,8,16}, {4,12,16}, {0,4,12}, {8,16,16}, {0,0,8}, {8,12,15}, {0,4,16}, {4,8,12},
    {1,4,9}, {0,12,16}, {4,8,16}, {6,10,14}, {2,6,10}, {8,12,16}, {4,16,16}, {5,9,13},
    {2,4,6}, {10,13,15}, {3,7,11}, {0,0,12}, {1,3,7}, {7,11,14}, {5,11,15}, {0,7,14},
    {9,12,14}, {4,6,10}, {2,10,16}, {1,5,11}, {1,16,16}, {7,13,15}, {6,8,10}, {2,7,12},
    {0,4,8}, {12,16,16}, {0,1,16}, {11,14,15}, {2,6,16}, {3,9,13}, {2,4,8}, {7,10,13},
    {0,8,12}, {1,2,5}, {4,10,14}, {3,6,10}, {0,15,16}, {6,12,15}, {8,14,15}, {4,8,13},
    {3,5,8}, {1,3,10}, {8,12,13}, {0,0,4}, {8,8,12}, {4,9,12}, {1,6,9}, {0,0,15},
    {2,4,10}, {5,10,13}, {0,10,14}, {5,8,12}, {2,7,11}, {6,14,16}, {2,6,12}, {1,8,16},
    {4,7,10}, {3,11,15}, {1,2,8}, {4,4,8}, {6,11,14}, {6,9,12}, {0,6,16}, {13,15,15},
    {5,9,14}, {8,10,12}, {2,5,9}, {1,4,12}, {2,3,7}, {8,13,14}, {3,8,11}, {0,4,14},
    {4,6,12}, {2,8,14}, {4,11,13}, {3,4,6}, {1,4,16}, {7,12,14}, {3,7,13}, {3,10,12},
    {0,10,16}, {1,6,13}, {4,6,8}, {4,10,15}, {2,5,11}, {4,8,10}, {7,11,12}, {3,13,16},
};

// Fills in the group's weights from its cuts, given again as floats.
void weighGroup(bool three, const __m128 at[3], CutGroup& group) {
  const __m128 first = at[0], second = at[1], sixteen = _mm_set1_ps(16);
  __m128 aa, bb, ab;
  if (three) {
    const __m128 middle = _mm_mul_ps(_mm_sub_ps(second, first), _mm_set1_ps(0.25f));
    aa = _mm_add_ps(first, middle);
    bb = _mm_add_ps(_mm_sub_ps(sixteen, second), middle);
    ab = middle;
  } else {
    const __m128 r1 = _mm_sub_ps(second, first), r2 = _mm_sub_ps(at[2], second);
    const __m128 ninth = _mm_set1_ps(1.0f / 9), fourNinths = _mm_set1_ps(4.0f / 9);
    aa = _mm_add_ps(first, _mm_add_ps(_mm_mul_ps(r1, fourNinths), _mm_mul_ps(r2, ninth)));
    bb = _mm_add_ps(_mm_sub_ps(sixteen, at[2]), _mm_add_ps(_mm_mul_ps(r2, fourNinths), _mm_mul_ps(r1, ninth)));
    ab = _mm_mul_ps(_mm_add_ps(r1, r2), _mm_set1_ps(2.0f / 9));
  }
  const __m128 least = _mm_set1_ps(1e-3f);
  const __m128 determinant = _mm_sub_ps(_mm_mul_ps(aa, bb), _mm_mul_ps(ab, ab));
  group.usable = _mm_cmpge_ps(determinant, least);
  const __m128 half = _mm_div_ps(_mm_set1_ps(0.5f), _mm_max_ps(determinant, least));
  group.aa = aa;
  group.bb = bb;
  group.ab2 = _mm_add_ps(ab, ab);
  group.aaInverse = _mm_mul_ps(aa, half);
  group.bbInverse = _mm_mul_ps(bb, half);
  group.abInverse = _mm_mul_ps(ab, half);
  group.packed = _mm_or_si128(_mm_cvtps_epi32(at[0]), _mm_or_si128(_mm_slli_epi32(_mm_cvtps_epi32(at[1]), 8),
                                                                  _mm_slli_epi32(_mm_cvtps_epi32(at[2]), 16)));
}

// Up to 4 * GROUPS cuts in groups of four, the last filled out with its
// first cut again.
template <int GROUPS>
struct CutGroups {
  int count = 0;
  CutGroup group[GROUPS];
  void add(const unsigned char cut[3]) {
    const int lane = count % 4;
    for (int r = 0; r < 3; ++r) group[count / 4].at[r][lane] = cut[r];
    ++count;
  }
  void close(bool three) {
    for (int k = count; k % 4 != 0; ++k) {
      for (int r = 0; r < 3; ++r) group[k / 4].at[r][k % 4] = group[k / 4].at[r][0];
    }
    for (int g = 0; g * 4 < count; ++g) {
      __m128 at[3];
      for (int r = 0; r < 3; ++r) {
        const unsigned char* cut = group[g].at[r];
        at[r] = _mm_setr_ps(cut[0], cut[1], cut[2], cut[3]);
      }
      weighGroup(three, at, group[g]);
    }
  }
};

const int TABLE_GROUPS = (sizeof TABLE_CUTS / sizeof TABLE_CUTS[0] + 3) / 4;
const int NEAR_GROUPS = 7;  // 27 cuts

// The table's four-colour cuts, their weights worked out once.
struct TableCuts : CutGroups<TABLE_GROUPS> {
  TableCuts() {
    for (const Cut& cut : TABLE_CUTS) add(cut.at);
    close(false);
  }
};

// The texels in their order along the axis, with running sums of their
// colours in that order, and where each lies along it.
struct AxisOrder {
  int order[16];
  __m128 prefix[17];  // R, G, B and a zero of the first k
  __m128 along[4];  // by the texels' own order
  float low, high;
};

void orderAlong(const Texels& texels, const float axis[3], AxisOrder& order) {
  // Each texel's place, with its index in the low bits so that no two are
  // equal: its rank is the count of those below it.
  __m128i key[4];
  for (int g = 0; g < 4; ++g) {
    const __m128 at = _mm_add_ps(_mm_add_ps(_mm_mul_ps(texels.c[0][g], _mm_set1_ps(axis[0])),
                                            _mm_mul_ps(texels.c[1][g], _mm_set1_ps(axis[1]))),
                                 _mm_mul_ps(texels.c[2][g], _mm_set1_ps(axis[2])));
    order.along[g] = at;
    key[g] = _mm_or_si128(_mm_slli_epi32(_mm_cvtps_epi32(_mm_mul_ps(at, _mm_set1_ps(1024))), 4),
                          _mm_setr_epi32(4 * g, 4 * g + 1, 4 * g + 2, 4 * g + 3));
  }
  alignas(16) int keys[16];
  for (int g = 0; g < 4; ++g) _mm_store_si128(reinterpret_cast<__m128i*>(keys + 4 * g), key[g]);
  for (int i = 0; i < 16; ++i) {
    const __m128i mine = _mm_set1_epi32(keys[i]);
    __m128i below = _mm_setzero_si128();
    for (int g = 0; g < 4; ++g) below = _mm_sub_epi32(below, _mm_cmplt_epi32(key[g], mine));
    below = _mm_add_epi32(below, _mm_shuffle_epi32(below, _MM_SHUFFLE(1, 0, 3, 2)));
    below = _mm_add_epi32(below, _mm_shuffle_epi32(below, _MM_SHUFFLE(2, 3, 0, 1)));
    order.order[_mm_cvtsi128_si32(below)] = i;
  }
  order.prefix[0] = _mm_setzero_ps();
  for (int k = 0; k < 16; ++k) order.prefix[k + 1] = _mm_add_ps(order.prefix[k], texels.texel[order.order[k]]);
  __m128 low = _mm_min_ps(_mm_min_ps(order.along[0], order.along[1]), _mm_min_ps(order.along[2], order.along[3]));
  __m128 high = _mm_max_ps(_mm_max_ps(order.along[0], order.along[1]), _mm_max_ps(order.along[2], order.along[3]));
  low = _mm_min_ps(low, _mm_movehl_ps(low, low));
  high = _mm_max_ps(high, _mm_movehl_ps(high, high));
  order.low = _mm_cvtss_f32(_mm_min_ss(low, _mm_shuffle_ps(low, low, 1)));
  order.high = _mm_cvtss_f32(_mm_max_ss(high, _mm_shuffle_ps(high, high, 1)));
}

// The search of cuts of the texels in their order along the axis, for one
// mode, four cuts at a time, R, G and B apart.
class CutSearch {
 public:
  CutSearch(const AxisOrder& order, bool three) : order_(order), three_(three) {
    // The first endpoint's least-squares sum, doubled, is the sum of the
    // running sums at the cuts, each of a share of the texels: 2/3 for
    // four colours' three cuts, all for three colours' two (and the empty
    // sum at 17).
    const __m128 share = _mm_set1_ps(three ? 1.0f : 2.0f / 3);
    for (int k = 0; k <= 16; ++k) sums_.prefix[k] = _mm_mul_ps(order.prefix[k], share);
    sums_.prefix[17] = _mm_setzero_ps();
    alignas(16) float total[4];
    _mm_store_ps(total, _mm_add_ps(order.prefix[16], order.prefix[16]));
    for (int c = 0; c < 3; ++c) sums_.total[c] = _mm_set1_ps(total[c]);
    // The cut the axis's ends make: each texel to the nearest colour.
    const int steps = three ? 2 : 3;
    for (int r = 0; r < 3; ++r) {
      natural_[r] = 16;
      if (r >= steps) continue;
      const float edge = order.low + (order.high - order.low) * (float(r) + 0.5f) / float(steps);
      const __m128 edges = _mm_set1_ps(edge);
      int count = 0;
      for (int g = 0; g < 4; ++g) count += BITS_SET[_mm_movemask_ps(_mm_cmplt_ps(order.along[g], edges))];
      natural_[r] = count;
    }
  }

  // Searches the cuts within one texel of the axis's own, and for four
  // colours the table's too, and gives the fit the indices of the one whose
  // endpoints, rounded as stored, err least. Returns that cut's error less
  // the texels' own squares.
  float run(Fit& fit) {
    static const TableCuts TABLE;
    if (!three_) search(TABLE);
    search(nearNatural());
    static const unsigned char FOUR_INDEX[4] = {0, 2, 3, 1};
    static const unsigned char THREE_INDEX[4] = {0, 2, 1, 1};
    unsigned char best[3];
    const float error = bestCut(best);
    const unsigned char* index = three_ ? THREE_INDEX : FOUR_INDEX;
    for (int k = 0; k < 16; ++k) {
      fit.index[order_.order[k]] = index[(k >= best[0]) + (k >= best[1]) + (k >= best[2])];
    }
    return error;
  }

 private:
  // The cuts within one texel of the axis's own, each cut held to 0..16
  // and in order (which only repeats some).
  CutGroups<NEAR_GROUPS> nearNatural() const {
    // Offsets of the first, second and third cut: 27 for four colours (the
    // last lane again the first), 9 for three.
    static const signed char FOUR_OFFSETS[3][28] = {
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1},
        {-1, -1, -1, 0, 0, 0, 1, 1, 1, -1, -1, -1, 0, 0, 0, 1, 1, 1, -1, -1, -1, 0, 0, 0, 1, 1, 1, -1},
        {-1, 0, 1, -1, 0, 1, -1, 0, 1, -1, 0, 1, -1, 0, 1, -1, 0, 1, -1, 0, 1, -1, 0, 1, -1, 0, 1, -1}};
    static const signed char THREE_OFFSETS[2][12] = {{-1, -1, -1, 0, 0, 0, 1, 1, 1, -1, -1, -1},
                                                     {-1, 0, 1, -1, 0, 1, -1, 0, 1, -1, -1, -1}};
    CutGroups<NEAR_GROUPS> near;
    near.count = three_ ? 12 : 28;
    const __m128i zero = _mm_setzero_si128(), sixteen = _mm_set1_epi32(16);
    for (int g = 0; g * 4 < near.count; ++g) {
      __m128i cut[3];
      for (int r = 0; r < 3; ++r) {
        const signed char* offset = three_ ? (r < 2 ? THREE_OFFSETS[r] + 4 * g : nullptr) : FOUR_OFFSETS[r] + 4 * g;
        if (!offset) {
          cut[r] = _mm_set1_epi32(17);
          continue;
        }
        cut[r] = _mm_add_epi32(_mm_set1_epi32(natural_[r]), _mm_setr_epi32(offset[0], offset[1], offset[2], offset[3]));
        cut[r] = _mm_min_epi16(_mm_max_epi16(cut[r], r == 0 ? zero : cut[r - 1]), sixteen);
      }
      __m128 at[3];
      for (int r = 0; r < 3; ++r) {
        at[r] = _mm_cvtepi32_ps(cut[r]);
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(cut[r], zero), zero));
        std::memcpy(near.group[g].at[r], &bytes, 4);
      }
      weighGroup(three_, at, near.group[g]);
    }
    return near;
  }

  // Each cut's error with its least-squares endpoints as stored, less the
  // texels' own squares (the same for every cut); each lane keeps its best
  // (LaneBests).
  template <int GROUPS>
  void search(const CutGroups<GROUPS>& cuts) {
    search(cuts.group, (cuts.count + 3) / 4);
  }

  void search(const CutGroup* groups, int count) {
#ifdef VSC2DDS_WIDE_CUT_SEARCH
    if (cutSearchLanes == 16) {
      searchCutsSixteenWide(groups, count, sums_, bests_);
      return;
    }
    if (cutSearchLanes == 8) {
      searchCutsEightWide(groups, count, sums_, bests_);
      return;
    }
#endif
    const Steps* steps[3] = {&STEPS_5, &STEPS_6, &STEPS_5};
    const __m128 zero = _mm_setzero_ps();
    for (int g = 0; g < count; ++g) {
      const CutGroup& w = groups[g];
      // Twice each cut's first endpoint sum, R, G and B apart.
      __m128 x[4];
#pragma GCC unroll 4
      for (int lane = 0; lane < 4; ++lane) {
        x[lane] = _mm_add_ps(_mm_add_ps(sums_.prefix[w.at[0][lane]], sums_.prefix[w.at[1][lane]]),
                             sums_.prefix[w.at[2][lane]]);
      }
      _MM_TRANSPOSE4_PS(x[0], x[1], x[2], x[3]);
      __m128 error = zero;
#pragma GCC unroll 3
      for (int c = 0; c < 3; ++c) {
        const __m128 y = _mm_sub_ps(sums_.total[c], x[c]);
        // The least-squares endpoints as stored.
        const __m128 a = widenedFrom(
            quantized(_mm_sub_ps(_mm_mul_ps(x[c], w.bbInverse), _mm_mul_ps(y, w.abInverse)), *steps[c]), *steps[c]);
        const __m128 b = widenedFrom(
            quantized(_mm_sub_ps(_mm_mul_ps(y, w.aaInverse), _mm_mul_ps(x[c], w.abInverse)), *steps[c]), *steps[c]);
        const __m128 e = _mm_add_ps(
            _mm_mul_ps(a, _mm_sub_ps(_mm_add_ps(_mm_mul_ps(a, w.aa), _mm_mul_ps(b, w.ab2)), x[c])),
            _mm_mul_ps(b, _mm_sub_ps(_mm_mul_ps(b, w.bb), y)));
        error = _mm_add_ps(error, e);
      }
      // Unusable lanes never win.
      const __m128 lesserCut = _mm_castsi128_ps(_mm_cmplt_epi32(w.packed, bests_.cuts));
      const __m128 better = _mm_and_ps(
          w.usable, _mm_or_ps(_mm_cmplt_ps(error, bests_.errors),
                              _mm_and_ps(_mm_cmpeq_ps(error, bests_.errors), lesserCut)));
      bests_.errors = _mm_or_ps(_mm_and_ps(better, error), _mm_andnot_ps(better, bests_.errors));
      const __m128i takes = _mm_castps_si128(better);
      bests_.cuts = _mm_or_si128(_mm_and_si128(takes, w.packed), _mm_andnot_si128(takes, bests_.cuts));
    }
  }

  // The best of the lanes' best cuts, and its error: of equal errors the
  // least packed cut, so that the choice never depends on the lanes.
  float bestCut(unsigned char cut[3]) const {
    alignas(16) float errors[4];
    alignas(16) int cuts[4];
    _mm_store_ps(errors, bests_.errors);
    _mm_store_si128(reinterpret_cast<__m128i*>(cuts), bests_.cuts);
    int best = 0;
    for (int lane = 1; lane < 4; ++lane) {
      if (errors[lane] < errors[best] || (errors[lane] == errors[best] && cuts[lane] < cuts[best])) best = lane;
    }
    for (int r = 0; r < 3; ++r) cut[r] = static_cast<unsigned char>(cuts[best] >> (8 * r));
    return errors[best];
  }

  const AxisOrder& order_;
  bool three_;
  CutSums sums_;
  int natural_[3];
  // At first every texel on the first endpoint.
  LaneBests bests_ = {_mm_set1_ps(1e30f), _mm_set1_epi32(16 | 16 << 8 | 16 << 16)};
};

// For each 8-bit value, channel width and mode, the endpoints whose colour
// at index 2 (a third of the way, or halfway) comes closest, the closer
// pair first: a block of one colour takes index 2 throughout, the best each
// channel can do.
struct OneColourTables {
  unsigned char pair[2][2][256][2];  // [three][6 bits][value][endpoint]
  OneColourTables() {
    for (int three = 0; three < 2; ++three) {
      for (int six = 0; six < 2; ++six) {
        const int channel = six ? 1 : 0;
        // Every widened value, to find the endpoint nearest a wanted one.
        int nearest[256 * 3];
        for (int wanted = 0, q = 0; wanted < 256 * 3; ++wanted) {
          while (q < MOST[channel] && std::abs(widened(q + 1, channel) - wanted) <=
                                          std::abs(widened(q, channel) - wanted)) {
            ++q;
          }
          nearest[wanted] = q;
        }
        for (int value = 0; value < 256; ++value) {
          int best = INT32_MAX;
          for (int a = 0; a <= MOST[channel]; ++a) {
            const int wa = widened(a, channel);
            // The b that puts index 2 on the value, and its neighbours.
            const int wanted = three ? 2 * value - wa : 3 * value - 2 * wa;
            const int centre = nearest[std::clamp(wanted, 0, 256 * 3 - 1)];
            for (int b = std::max(0, centre - 1); b <= std::min(MOST[channel], centre + 1); ++b) {
              const int wb = widened(b, channel);
              const int shown = three ? (wa + wb) / 2 : (2 * wa + wb) / 3;
              // Then the closer pair, which rounds best on any hardware.
              const int error = std::abs(shown - value) * 1024 + std::abs(wa - wb);
              if (error < best) {
                best = error;
                pair[three][six][value][0] = static_cast<unsigned char>(a);
                pair[three][six][value][1] = static_cast<unsigned char>(b);
              }
            }
          }
        }
      }
    }
  }
};

bool oneColour(const unsigned char rgba[64]) {
  for (int i = 1; i < 16; ++i) {
    if (std::memcmp(rgba + 4 * i, rgba, 3) != 0) return false;
  }
  return true;
}

Fit oneColourFit(const unsigned char rgba[64], const Texels& texels, bool three) {
  static const OneColourTables TABLES;
  Fit fit;
  fit.three = three;
  for (int c = 0; c < 3; ++c) {
    for (int e = 0; e < 2; ++e) fit.q[e][c] = TABLES.pair[three][c == 1][rgba[c]][e];
  }
  evaluate(texels, fit);
  return fit;
}

// The sum of every texel's squared channels.
float ownSquares(const Texels& texels) {
  __m128 sum = _mm_setzero_ps();
  for (int c = 0; c < 3; ++c) {
    for (int g = 0; g < 4; ++g) sum = _mm_add_ps(sum, _mm_mul_ps(texels.c[c][g], texels.c[c][g]));
  }
  return horizontalSum(sum);
}

// Rounds the endpoints for the indices the search gave, and refines them.
Fit finished(const Texels& texels, Fit fit) {
  if (!bestRounding(texels, fit)) return fit;  // fit.error stays above any other
  evaluate(texels, fit);
  refine(texels, fit);
  return fit;
}

unsigned packed(const int q[3]) { return unsigned(q[0] << 11 | q[1] << 5 | q[2]); }

// Writes the fit with its endpoints in the order its mode needs: the first
// the greater for four colours, the lesser for three.
void write(const Fit& fit, unsigned char out[8]) {
  unsigned first = packed(fit.q[0]), second = packed(fit.q[1]);
  const bool swap = fit.three ? first > second : first < second;
  // Equal endpoints decode as three colours in DXT1: index 0 is their colour.
  const bool equal = first == second;
  static const unsigned char SWAPPED[2][4] = {{1, 0, 3, 2}, {1, 0, 2, 3}};
  if (swap) std::swap(first, second);
  std::uint32_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    unsigned index = fit.index[i];
    if (equal) {
      index = 0;
    } else if (swap) {
      index = SWAPPED[fit.three][index];
    }
    indices |= index << (2 * i);
  }
  out[0] = static_cast<unsigned char>(first);
  out[1] = static_cast<unsigned char>(first >> 8);
  out[2] = static_cast<unsigned char>(second);
  out[3] = static_cast<unsigned char>(second >> 8);
  for (int b = 0; b < 4; ++b) out[4 + b] = static_cast<unsigned char>(indices >> (8 * b));
}

// What every mode's search starts from: the texels and, unless the block
// is of one colour, their order along the principal axis.
struct Start {
  Texels texels;
  bool one = false;
  AxisOrder order;
};

Start startOf(const unsigned char rgba[64]) {
  Start start;
  readTexels(rgba, start.texels);
  start.one = oneColour(rgba);
  if (!start.one) {
    float axis[3];
    principalAxis(start.texels, axis);
    orderAlong(start.texels, axis, start.order);
  }
  return start;
}

Fit fourColourFit(const unsigned char rgba[64], const Start& start) {
  if (start.one) return oneColourFit(rgba, start.texels, false);
  Fit four;
  CutSearch(start.order, false).run(four);
  four = finished(start.texels, four);
  if (four.error >= 1e30f) four = oneColourFit(rgba, start.texels, false);
  return four;
}

// The error of the four-colour block at `block` as it decodes: the error
// of the fit it was written from, to the bit. That fit's error is
// evaluate's for its endpoints, and the endpoints written in the other
// order decode to the same colours, so evaluate gives the same sum again.
float fourColourError(const Texels& texels, const unsigned char block[8]) {
  Fit fit;
  for (int e = 0; e < 2; ++e) {
    const unsigned endpoint = unsigned(block[2 * e] | block[2 * e + 1] << 8);
    fit.q[e][0] = int(endpoint >> 11);
    fit.q[e][1] = int(endpoint >> 5 & 63);
    fit.q[e][2] = int(endpoint & 31);
  }
  evaluate(texels, fit);
  return fit.error;
}

// Overwrites the four-colour block at `block`, whose error is `four`, with
// the three-colour fit where that errs less.
void tryThreeColours(const unsigned char rgba[64], const Start& start, float four,
                     unsigned char block[8]) {
  if (four <= 0) return;
  Fit three;
  if (start.one) {
    three = oneColourFit(rgba, start.texels, true);
  } else {
    // Three colours win where the texels fall in three groups about as far
    // apart, which the cuts near the axis's own find; where even the best
    // of those errs more than the four-colour block, refining it seldom
    // makes up the difference, and is not tried.
    three.three = true;
    const float estimate = CutSearch(start.order, true).run(three) + ownSquares(start.texels);
    if (estimate >= four) return;
    three = finished(start.texels, three);
  }
  if (three.error < four) write(three, block);
}

}  // namespace

void encodeColourBlock(const unsigned char rgba[64], bool threeColours, unsigned char out[8]) {
  const Start start = startOf(rgba);
  const Fit four = fourColourFit(rgba, start);
  write(four, out);
  if (threeColours) tryThreeColours(rgba, start, four.error, out);
}

void addThreeColours(const unsigned char rgba[64], unsigned char block[8]) {
  const Start start = startOf(rgba);
  tryThreeColours(rgba, start, fourColourError(start.texels, block), block);
}
