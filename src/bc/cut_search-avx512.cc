// The colour encoder's search of cuts sixteen to a vector, for processors with AVX-512: the same errors, lane for lane, as four to a vector.
//
// Built with -mavx512f -mavx512bw, which bring fused multiply-adds, and
// -ffp-contract=off, so that none changes a rounding; nothing here is
// inline outside this file, so that no AVX-512 code stands in for the rest
// of the tool's.
#include "bc/cut_search.h"

// GCC 12's AVX-512 headers leave the lanes their masked forms never read
// undefined, and its own -Wuninitialized reports each of them where they
// are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <cstring>

#include <immintrin.h>

namespace {

__m512 fourQuarters(__m128 a, __m128 b, __m128 c, __m128 d) {
  return _mm512_insertf32x4(
      _mm512_insertf32x4(_mm512_insertf32x4(_mm512_castps128_ps512(a), b, 1), c, 2), d, 3);
}

__m512i fourQuarters(__m128i a, __m128i b, __m128i c, __m128i d) {
  return _mm512_inserti32x4(
      _mm512_inserti32x4(_mm512_inserti32x4(_mm512_castsi128_si512(a), b, 1), c, 2), d, 3);
}

// The endpoints held to 0..255, rounded to their steps and widened again
// as the block decodes, as quantized and widenedFrom do four at a time.
__m512 asStored(__m512 value, __m512 grid, __m512i widen) {
  value = _mm512_min_ps(_mm512_max_ps(value, _mm512_setzero_ps()), _mm512_set1_ps(255));
  const __m512i q = _mm512_cvtps_epi32(_mm512_mul_ps(value, grid));
  return _mm512_cvtepi32_ps(_mm512_srli_epi32(_mm512_mullo_epi16(q, widen), 4));
}

// Where (error, cut) comes before (best, bestCut): a lesser error, or an
// equal one with a lesser cut; never in lanes not `usable`.
__mmask16 before(__mmask16 usable, __m512 error, __m512i cut, __m512 best, __m512i bestCut) {
  const __mmask16 less = _mm512_cmp_ps_mask(error, best, _CMP_LT_OQ);
  const __mmask16 equal = _mm512_cmp_ps_mask(error, best, _CMP_EQ_OQ);
  const __mmask16 lesserCut = _mm512_cmpgt_epi32_mask(bestCut, cut);
  return static_cast<__mmask16>(usable & (less | (equal & lesserCut)));
}

// The bests of the lanes `shuffle` puts beside each lane meet by the same rule.
template <int SHUFFLE>
void meet(__m512& errors, __m512i& cuts) {
  const __m512 otherErrors = _mm512_shuffle_f32x4(errors, errors, SHUFFLE);
  const __m512i otherCuts = _mm512_shuffle_i32x4(cuts, cuts, SHUFFLE);
  const __mmask16 first = before(0xFFFF, otherErrors, otherCuts, errors, cuts);
  errors = _mm512_mask_blend_ps(first, errors, otherErrors);
  cuts = _mm512_mask_blend_epi32(first, cuts, otherCuts);
}

// The cuts of run `r` of four groups, a lane each, as indices.
__m512i cutsOf(const CutGroup* const quad[4], int r) {
  int at[4];
  for (int q = 0; q < 4; ++q) std::memcpy(&at[q], quad[q]->at[r], 4);
  return _mm512_cvtepu8_epi32(_mm_setr_epi32(at[0], at[1], at[2], at[3]));
}

// Each group's weights of the four at `quad`, a group a quarter.
__m512 quarters(const CutGroup* const quad[4], __m128 CutGroup::*field) {
  return fourQuarters(quad[0]->*field, quad[1]->*field, quad[2]->*field, quad[3]->*field);
}

}  // namespace

void searchCutsSixteenWide(const CutGroup* groups, int count, const CutSums& sums, LaneBests& bests) {
  const __m512 grid[3] = {_mm512_set1_ps(STEP_5), _mm512_set1_ps(STEP_6), _mm512_set1_ps(STEP_5)};
  const __m512i widen[3] = {_mm512_set1_epi32(WIDEN_5), _mm512_set1_epi32(WIDEN_6),
                            _mm512_set1_epi32(WIDEN_5)};
  // Each channel's 18 running sums as two tables of 16, which a lane's cut
  // indexes: 0 to 15 in the first, 16 and the empty 17 in the second.
  // Transposed in registers: a table stored a float at a time would keep
  // its load waiting until every store had left.
  __m128 quarter[5][4];
  for (int q = 0; q < 5; ++q) {
    for (int k = 0; k < 4; ++k) quarter[q][k] = 4 * q + k < 18 ? sums.prefix[4 * q + k] : _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(quarter[q][0], quarter[q][1], quarter[q][2], quarter[q][3]);
  }
  const __m128 none = _mm_setzero_ps();
  __m512 low[3], high[3], total[3];
  for (int c = 0; c < 3; ++c) {
    low[c] = fourQuarters(quarter[0][c], quarter[1][c], quarter[2][c], quarter[3][c]);
    high[c] = fourQuarters(quarter[4][c], none, none, none);
    total[c] = _mm512_set1_ps(_mm_cvtss_f32(sums.total[c]));
  }
  __m512 bestErrors = fourQuarters(bests.errors, bests.errors, bests.errors, bests.errors);
  __m512i bestCuts = fourQuarters(bests.cuts, bests.cuts, bests.cuts, bests.cuts);
  // Four groups a vector; past the count, the last group again: the same
  // cuts keep the same bests.
  for (int g = 0; g < count; g += 4) {
    const CutGroup* quad[4];
    for (int q = 0; q < 4; ++q) quad[q] = &groups[g + q < count ? g + q : count - 1];
    const __m512i cut[3] = {cutsOf(quad, 0), cutsOf(quad, 1), cutsOf(quad, 2)};
    const __m512 aa = quarters(quad, &CutGroup::aa), bb = quarters(quad, &CutGroup::bb);
    const __m512 ab2 = quarters(quad, &CutGroup::ab2);
    const __m512 aaInverse = quarters(quad, &CutGroup::aaInverse);
    const __m512 bbInverse = quarters(quad, &CutGroup::bbInverse);
    const __m512 abInverse = quarters(quad, &CutGroup::abInverse);
    __m512 error = _mm512_setzero_ps();
    for (int c = 0; c < 3; ++c) {
      // The sums at the three cuts, added in the order the four-lane search adds them.
      const __m512 xc = _mm512_add_ps(_mm512_add_ps(_mm512_permutex2var_ps(low[c], cut[0], high[c]),
                                                    _mm512_permutex2var_ps(low[c], cut[1], high[c])),
                                      _mm512_permutex2var_ps(low[c], cut[2], high[c]));
      const __m512 yc = _mm512_sub_ps(total[c], xc);
      const __m512 a = asStored(_mm512_sub_ps(_mm512_mul_ps(xc, bbInverse), _mm512_mul_ps(yc, abInverse)),
                                grid[c], widen[c]);
      const __m512 b = asStored(_mm512_sub_ps(_mm512_mul_ps(yc, aaInverse), _mm512_mul_ps(xc, abInverse)),
                                grid[c], widen[c]);
      const __m512 e = _mm512_add_ps(
          _mm512_mul_ps(a, _mm512_sub_ps(_mm512_add_ps(_mm512_mul_ps(a, aa), _mm512_mul_ps(b, ab2)), xc)),
          _mm512_mul_ps(b, _mm512_sub_ps(_mm512_mul_ps(b, bb), yc)));
      error = _mm512_add_ps(error, e);
    }
    const __m512i packed = fourQuarters(quad[0]->packed, quad[1]->packed, quad[2]->packed, quad[3]->packed);
    const __m512i usableLanes = _mm512_castps_si512(quarters(quad, &CutGroup::usable));
    const __mmask16 usable = _mm512_test_epi32_mask(usableLanes, usableLanes);
    const __mmask16 better = before(usable, error, packed, bestErrors, bestCuts);
    bestErrors = _mm512_mask_blend_ps(better, bestErrors, error);
    bestCuts = _mm512_mask_blend_epi32(better, bestCuts, packed);
  }
  // The quarters' bests meet: the halves', then the quarters' of each half.
  meet<_MM_SHUFFLE(1, 0, 3, 2)>(bestErrors, bestCuts);
  meet<_MM_SHUFFLE(2, 3, 0, 1)>(bestErrors, bestCuts);
  bests.errors = _mm512_castps512_ps128(bestErrors);
  bests.cuts = _mm512_castsi512_si128(bestCuts);
}
