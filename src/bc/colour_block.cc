// DXT colour blocks fitted here: texels ordered along their principal axis, a search of cuts of that order into the block's colours with endpoints rounded as stored, endpoints rounded best for the indices, and exact tables for one colour.
#include "bc/colour_block.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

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

Texels texelsOf(const unsigned char rgba[64]) {
  Texels texels;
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
  return texels;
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
    alignas(16) int index[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_cvttps_epi32(chosen));
    for (int i = 0; i < 4; ++i) fit.index[4 * g + i] = static_cast<unsigned char>(index[i]);
  }
  fit.error = horizontalSum(total);
}

// For the indices the fit gave, the rounding of each channel's endpoints,
// each within one step of its least-squares value, whose decoded colours
// err least; false where the indices fit no line (all texels on one
// endpoint). With the indices fixed each channel's error is its own: a sum
// over the colours of how far each is from the texels that take it.
bool bestRounding(const unsigned char rgba[64], Fit& fit) {
  int count[4] = {}, sum[3][4] = {};
  for (int i = 0; i < 16; ++i) {
    const int index = fit.index[i];
    ++count[index];
    for (int c = 0; c < 3; ++c) sum[c][index] += rgba[4 * i + c];
  }
  // Least squares, each endpoint's weight in every colour: 1 and 0 at the
  // endpoints, 2/3 and 1/3 (or 1/2) between.
  float aa, ab, bb, ax[3], bx[3];
  if (fit.three) {
    aa = count[0] + count[2] * 0.25f;
    bb = count[1] + count[2] * 0.25f;
    ab = count[2] * 0.25f;
    for (int c = 0; c < 3; ++c) {
      ax[c] = sum[c][0] + sum[c][2] * 0.5f;
      bx[c] = sum[c][1] + sum[c][2] * 0.5f;
    }
  } else {
    aa = count[0] + (count[2] * 4 + count[3]) / 9.0f;
    bb = count[1] + (count[3] * 4 + count[2]) / 9.0f;
    ab = (count[2] + count[3]) * 2 / 9.0f;
    for (int c = 0; c < 3; ++c) {
      ax[c] = sum[c][0] + (sum[c][2] * 2 + sum[c][3]) / 3.0f;
      bx[c] = sum[c][1] + (sum[c][3] * 2 + sum[c][2]) / 3.0f;
    }
  }
  const float determinant = aa * bb - ab * ab;
  if (determinant < 1e-3f) return false;
  const float inverse = 1 / determinant;
  for (int c = 0; c < 3; ++c) {
    const float most = float(MOST[c]);
    const float a = std::clamp((ax[c] * bb - bx[c] * ab) * inverse, 0.0f, 255.0f);
    const float b = std::clamp((bx[c] * aa - ax[c] * ab) * inverse, 0.0f, 255.0f);
    const int qa = int(a * most / 255.0f + 0.5f), qb = int(b * most / 255.0f + 0.5f);
    int best = INT32_MAX;
    for (int ea = std::max(0, qa - 1); ea <= std::min(MOST[c], qa + 1); ++ea) {
      for (int eb = std::max(0, qb - 1); eb <= std::min(MOST[c], qb + 1); ++eb) {
        const int wa = widened(ea, c), wb = widened(eb, c);
        // Less each texel's own square, the same for every rounding.
        int error = count[0] * wa * wa - 2 * wa * sum[c][0] + count[1] * wb * wb - 2 * wb * sum[c][1];
        if (fit.three) {
          const int middle = (wa + wb) / 2;
          error += count[2] * middle * middle - 2 * middle * sum[c][2];
        } else {
          const int third = (2 * wa + wb) / 3, twoThirds = (wa + 2 * wb) / 3;
          error += count[2] * third * third - 2 * third * sum[c][2] +
                   count[3] * twoThirds * twoThirds - 2 * twoThirds * sum[c][3];
        }
        if (error < best) {
          best = error;
          fit.q[0][c] = ea;
          fit.q[1][c] = eb;
        }
      }
    }
  }
  return true;
}

// Rounds the endpoints best for the indices, gives the texels their closest
// colours again, and repeats while the error falls.
void refine(const unsigned char rgba[64], const Texels& texels, Fit& best) {
  for (int pass = 0; pass < 2; ++pass) {
    Fit next = best;
    if (!bestRounding(rgba, next) || sameEndpoints(next, best)) return;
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

// A cut of the texels, in their order along the axis, into runs that take
// the block's colours in order along the line (for four: the first
// endpoint, a third of the way, two thirds, the second; for three: the
// first, halfway, the second): the first texel of every run after the
// first. A run may be empty, so that the colours between the endpoints can
// hold the texels with the endpoints beyond them.
struct Cut {
  unsigned char at[3];
};

// The cuts that won most often in a search of every cut over the blocks of
// other photographs and game textures than the benchmark's, most often
// first: searched with the cuts within one texel of the axis's own, they
// come within a few hundredths of a dB of searching all 969.
const Cut FOUR_COLOUR_CUTS[] = {
    {0,8,16}, {0,4,16}, {4,8,12}, {0,1,16}, {0,6,16}, {11,14,15}, {0,12,16}, {3,9,14}, {8,12,14},
    {0,11,16}, {10,14,15}, {9,13,15}, {0,9,16}, {10,13,15}, {8,13,15}, {5,10,14}, {8,16,16},
    {4,10,14}, {0,10,16}, {3,8,13}, {6,11,14}, {2,8,13}, {0,15,16}, {0,5,16}, {4,8,13}, {4,9,14},
    {2,7,13}, {7,13,15}, {5,11,14}, {2,8,14}, {1,16,16}, {2,7,12}, {4,9,13}, {0,7,16}, {12,14,15},
    {3,8,14}, {2,6,12}, {7,12,15}, {3,8,12}, {6,12,15}, {7,11,14}, {3,10,14}, {7,12,14}, {4,8,14},
    {5,11,15}, {3,7,12}, {2,9,14}, {6,10,14}, {3,9,13}, {0,0,15}, {4,11,14}, {9,14,15}, {4,10,15},
    {2,7,14}, {8,12,15}, {5,9,13}, {1,6,12}, {5,9,14}, {6,12,14}, {6,13,15}, {5,12,15}, {2,6,11},
    {3,7,13}, {1,6,13}, {9,12,14}, {8,14,15}, {2,8,12}, {2,6,13}, {5,10,13}, {1,7,13}, {0,13,16},
    {9,13,14}, {6,11,15}, {3,10,15}, {0,0,8}, {1,5,13}, {4,11,15}, {4,12,15}, {0,3,16}, {4,16,16},
    {1,5,11}, {5,10,15}, {0,2,16}, {2,5,11}, {4,10,13}, {1,5,12}, {0,14,16}, {5,12,14}, {3,11,15},
    {0,0,12}, {2,10,14}, {8,13,14}, {11,13,15}, {12,16,16}, {6,10,13}, {2,9,13}, {1,8,14},
    {10,13,14}, {5,13,15}, {1,7,14}, {4,9,12}, {1,7,12}, {7,14,15}, {3,11,14}, {3,7,14}, {1,5,10},
    {3,7,11}, {1,4,12}, {8,12,16}, {8,11,14}, {2,5,12}, {3,9,15}, {2,6,10}, {2,9,15}, {4,12,14},
    {1,6,14}, {13,15,15}, {1,6,11}, {9,12,15}, {2,5,10}, {0,4,12}, {4,8,16}, {2,7,11}, {1,8,13},
    {3,6,12}, {4,9,15}, {1,4,11}, {2,8,15},
};
// For three colours the third cut is always 16: nothing takes the fourth.
const Cut THREE_COLOUR_CUTS[] = {
    {8,12,16}, {8,13,16}, {4,12,16}, {5,12,16}, {6,12,16}, {8,14,16}, {7,13,16}, {10,14,16},
    {1,16,16}, {6,13,16}, {4,11,16}, {9,14,16}, {0,15,16}, {7,12,16}, {11,14,16}, {5,13,16},
    {4,10,16}, {5,11,16}, {4,8,16}, {7,14,16}, {9,13,16}, {3,10,16}, {6,14,16}, {3,11,16},
    {4,13,16}, {6,11,16}, {3,12,16}, {4,9,16}, {12,15,16}, {3,9,16}, {13,15,16}, {5,10,16},
    {11,15,16}, {0,1,16}, {10,15,16}, {2,10,16}, {12,14,16}, {2,8,16}, {5,14,16}, {8,16,16},
    {2,9,16}, {10,13,16}, {0,8,16}, {0,12,16}, {3,8,16}, {4,16,16}, {2,11,16}, {9,15,16}, {8,15,16},
    {7,11,16}, {3,13,16}, {0,14,16}, {4,14,16}, {14,15,16}, {2,12,16}, {6,10,16}, {9,12,16},
    {2,16,16}, {7,15,16}, {2,7,16}, {0,13,16}, {0,4,16}, {0,11,16}, {5,9,16},
};

// What of a cut's least squares only the cut decides, each in every lane:
// the endpoints' weights aa, bb and twice ab, and the same three over the
// determinant (halved, as the sums they meet are doubled).
struct CutWeights {
  __m128 aa, bb, ab2, aaInverse, bbInverse, abInverse;
};

// False for a cut that fits no line: every texel in one run.
bool weightsOf(int first, int second, int third, bool three, CutWeights& w) {
  float aa, bb, ab;
  if (three) {
    const float middle = float(second - first) * 0.25f;
    aa = float(first) + middle;
    bb = float(16 - second) + middle;
    ab = middle;
  } else {
    const float r1 = float(second - first), r2 = float(third - second);
    aa = float(first) + r1 * (4.0f / 9) + r2 * (1.0f / 9);
    bb = float(16 - third) + r2 * (4.0f / 9) + r1 * (1.0f / 9);
    ab = (r1 + r2) * (2.0f / 9);
  }
  const float determinant = aa * bb - ab * ab;
  if (determinant < 1e-3f) return false;
  const float half = 0.5f / determinant;
  w.aa = _mm_set1_ps(aa);
  w.bb = _mm_set1_ps(bb);
  w.ab2 = _mm_set1_ps(2 * ab);
  w.aaInverse = _mm_set1_ps(aa * half);
  w.bbInverse = _mm_set1_ps(bb * half);
  w.abInverse = _mm_set1_ps(ab * half);
  return true;
}

// A table's cuts with their weights, worked out once.
struct TableCuts {
  int count = 0;
  unsigned char at[128][3];
  CutWeights weights[128];
  TableCuts(const Cut* cuts, int size, bool three) {
    for (int k = 0; k < size && count < 128; ++k) {
      if (!weightsOf(cuts[k].at[0], cuts[k].at[1], cuts[k].at[2], three, weights[count])) continue;
      std::memcpy(at[count], cuts[k].at, 3);
      ++count;
    }
  }
};

// Each lane of R, G and B held to 0..255, rounded to 5:6:5 and widened again
// as the block decodes: 5 bits as q * 33 / 4, 6 bits as q * 65 / 16, both
// here as a product over 16, in 16-bit halves that never overflow.
__m128 storedAs565(__m128 value) {
  const __m128 grid = _mm_setr_ps(31.0f / 255, 63.0f / 255, 31.0f / 255, 0);
  value = _mm_min_ps(_mm_max_ps(value, _mm_setzero_ps()), _mm_set1_ps(255));
  const __m128i q = _mm_cvtps_epi32(_mm_mul_ps(value, grid));
  const __m128i widen = _mm_setr_epi32(132, 65, 132, 0);
  return _mm_cvtepi32_ps(_mm_srli_epi32(_mm_mullo_epi16(q, widen), 4));
}

// The search of cuts, over the texels in their order along the axis.
class CutSearch {
 public:
  CutSearch(const Texels& texels, const float axis[3], bool three) : three_(three) {
    // Each texel's place along the axis, with its index in the low bits so
    // that no two are equal: its rank is the count of those below it.
    __m128i key[4];
    float along[16];
    for (int g = 0; g < 4; ++g) {
      const __m128 at = _mm_add_ps(_mm_add_ps(_mm_mul_ps(texels.c[0][g], _mm_set1_ps(axis[0])),
                                              _mm_mul_ps(texels.c[1][g], _mm_set1_ps(axis[1]))),
                                   _mm_mul_ps(texels.c[2][g], _mm_set1_ps(axis[2])));
      _mm_storeu_ps(along + 4 * g, at);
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
      order_[_mm_cvtsi128_si32(below)] = i;
    }
    // The first endpoint's least-squares sum, doubled, is the sum of the
    // running sums at the cuts, each of a share of the texels: prefix[k]
    // holds that share of the first k.
    const __m128 share = _mm_set1_ps(three ? 1.0f : 2.0f / 3);
    prefix_[0] = _mm_setzero_ps();
    for (int k = 0; k < 16; ++k) prefix_[k + 1] = _mm_add_ps(prefix_[k], _mm_mul_ps(texels.texel[order_[k]], share));
    total_ = _mm_add_ps(prefix_[16], prefix_[16]);
    if (!three) total_ = _mm_mul_ps(prefix_[16], _mm_set1_ps(3));
    // The cut the axis's ends make: each texel to the nearest colour.
    float low = along[0], high = along[0];
    for (int i = 1; i < 16; ++i) {
      low = std::min(low, along[i]);
      high = std::max(high, along[i]);
    }
    const int steps = three ? 2 : 3;
    for (int r = 0; r < 3; ++r) {
      natural_[r] = 16;
      if (r >= steps) continue;
      const float edge = low + (high - low) * (float(r) + 0.5f) / float(steps);
      int count = 0;
      for (int i = 0; i < 16; ++i) count += along[i] < edge;
      natural_[r] = count;
    }
  }

  // Searches the table's cuts and those near the axis's own, and gives the
  // fit the indices of the one whose endpoints, rounded as stored, err least.
  void run(Fit& fit) {
    static const TableCuts FOUR(FOUR_COLOUR_CUTS, int(sizeof FOUR_COLOUR_CUTS / sizeof(Cut)), false);
    static const TableCuts THREE(THREE_COLOUR_CUTS, int(sizeof THREE_COLOUR_CUTS / sizeof(Cut)), true);
    const TableCuts& table = three_ ? THREE : FOUR;
    for (int k = 0; k < table.count; ++k) consider(table.at[k], table.weights[k]);
    searchNearNatural();
    static const unsigned char FOUR_INDEX[4] = {0, 2, 3, 1};
    static const unsigned char THREE_INDEX[3] = {0, 2, 1};
    int run = 0;
    for (int k = 0; k < 16; ++k) {
      while (run < 3 && k >= best_[run]) ++run;
      fit.index[order_[k]] = three_ ? THREE_INDEX[std::min(run, 2)] : FOUR_INDEX[run];
    }
  }

 private:
  void searchNearNatural() {
    const int thirdLow = three_ ? 16 : std::max(0, natural_[2] - 1);
    const int thirdHigh = three_ ? 16 : std::min(16, natural_[2] + 1);
    for (int first = std::max(0, natural_[0] - 1); first <= std::min(16, natural_[0] + 1); ++first) {
      for (int second = std::max(first, natural_[1] - 1); second <= std::min(16, natural_[1] + 1);
           ++second) {
        for (int third = std::max(second, thirdLow); third <= thirdHigh; ++third) {
          CutWeights w;
          const unsigned char at[3] = {static_cast<unsigned char>(first),
                                       static_cast<unsigned char>(second),
                                       static_cast<unsigned char>(third)};
          if (weightsOf(first, second, third, three_, w)) consider(at, w);
        }
      }
    }
  }

  // The error of the cut's least-squares endpoints as stored, less the
  // texels' own squares (the same for every cut).
  void consider(const unsigned char at[3], const CutWeights& w) {
    // Twice the first endpoint's sum, and twice the second's.
    __m128 x = _mm_add_ps(_mm_add_ps(prefix_[at[0]], prefix_[at[1]]), three_ ? _mm_setzero_ps() : prefix_[at[2]]);
    const __m128 y = _mm_sub_ps(total_, x);
    __m128 a = _mm_sub_ps(_mm_mul_ps(x, w.bbInverse), _mm_mul_ps(y, w.abInverse));
    __m128 b = _mm_sub_ps(_mm_mul_ps(y, w.aaInverse), _mm_mul_ps(x, w.abInverse));
    a = storedAs565(a);
    b = storedAs565(b);
    const __m128 e = _mm_add_ps(
        _mm_mul_ps(a, _mm_sub_ps(_mm_add_ps(_mm_mul_ps(a, w.aa), _mm_mul_ps(b, w.ab2)), x)),
        _mm_mul_ps(b, _mm_sub_ps(_mm_mul_ps(b, w.bb), y)));
    const float error = horizontalSum(e);  // lane 3 is zero in every term
    if (error < bestError_) {
      bestError_ = error;
      std::memcpy(best_, at, 3);
    }
  }

  bool three_;
  int order_[16];
  __m128 prefix_[17];
  __m128 total_;
  int natural_[3];
  float bestError_ = 1e30f;
  unsigned char best_[3] = {16, 16, 16};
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

Fit bestFit(const unsigned char rgba[64], const Texels& texels, const float axis[3], bool three) {
  Fit fit;
  fit.three = three;
  CutSearch(texels, axis, three).run(fit);
  if (!bestRounding(rgba, fit)) return oneColourFit(rgba, texels, three);
  evaluate(texels, fit);
  refine(rgba, texels, fit);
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

}  // namespace

void encodeColourBlock(const unsigned char rgba[64], bool threeColours, unsigned char out[8]) {
  const Texels texels = texelsOf(rgba);
  Fit best;
  if (oneColour(rgba)) {
    best = oneColourFit(rgba, texels, false);
    if (threeColours && best.error > 0) {
      const Fit three = oneColourFit(rgba, texels, true);
      if (three.error < best.error) best = three;
    }
  } else {
    float axis[3];
    principalAxis(texels, axis);
    best = bestFit(rgba, texels, axis, false);
    if (threeColours && best.error > 0) {
      const Fit three = bestFit(rgba, texels, axis, true);
      if (three.error < best.error) best = three;
    }
  }
  write(best, out);
}
