// The colour encoder's search of cuts eight to a vector, for processors with AVX2: the same errors, lane for lane, as four to a vector.
//
// Built with -mavx2 alone: no fused multiply-add may change a rounding, and
// nothing here is inline outside this file, so that no AVX2 code stands in
// for the rest of the tool's.
#include "bc/cut_search.h"

#include <immintrin.h>

namespace {

__m256 bothHalves(__m128 low, __m128 high) {
  return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
}

__m256i bothHalves(__m128i low, __m128i high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// The endpoints held to 0..255, rounded to their steps and widened again
// as the block decodes, as quantized and widenedFrom do four at a time.
__m256 asStored(__m256 value, __m256 grid, __m256i widen) {
  value = _mm256_min_ps(_mm256_max_ps(value, _mm256_setzero_ps()), _mm256_set1_ps(255));
  const __m256i q = _mm256_cvtps_epi32(_mm256_mul_ps(value, grid));
  return _mm256_cvtepi32_ps(_mm256_srli_epi32(_mm256_mullo_epi16(q, widen), 4));
}

// Where (error, cut) comes before (best, bestCut): a lesser error, or an
// equal one with a lesser cut; never in lanes not `usable`.
__m256 before(__m256 usable, __m256 error, __m256i cut, __m256 best, __m256i bestCut) {
  const __m256 less = _mm256_cmp_ps(error, best, _CMP_LT_OQ);
  const __m256 equal = _mm256_cmp_ps(error, best, _CMP_EQ_OQ);
  const __m256 lesserCut = _mm256_castsi256_ps(_mm256_cmpgt_epi32(bestCut, cut));
  return _mm256_and_ps(usable, _mm256_or_ps(less, _mm256_and_ps(equal, lesserCut)));
}

}  // namespace

void searchCutsEightWide(const CutGroup* groups, int count, const CutSums& sums, LaneBests& bests) {
  const __m256 grid[3] = {_mm256_set1_ps(STEP_5), _mm256_set1_ps(STEP_6), _mm256_set1_ps(STEP_5)};
  const __m256i widen[3] = {_mm256_set1_epi32(WIDEN_5), _mm256_set1_epi32(WIDEN_6),
                            _mm256_set1_epi32(WIDEN_5)};
  __m256 bestErrors = bothHalves(bests.errors, bests.errors);
  __m256i bestCuts = bothHalves(bests.cuts, bests.cuts);
  // An odd group is searched twice over: the same cuts keep the same bests.
  for (int g = 0; g < count; g += 2) {
    const CutGroup& low = groups[g];
    const CutGroup& high = groups[g + 1 < count ? g + 1 : g];
    __m128 x[8];
    for (int lane = 0; lane < 4; ++lane) {
      x[lane] = _mm_add_ps(_mm_add_ps(sums.prefix[low.at[0][lane]], sums.prefix[low.at[1][lane]]),
                           sums.prefix[low.at[2][lane]]);
      x[4 + lane] = _mm_add_ps(_mm_add_ps(sums.prefix[high.at[0][lane]], sums.prefix[high.at[1][lane]]),
                               sums.prefix[high.at[2][lane]]);
    }
    _MM_TRANSPOSE4_PS(x[0], x[1], x[2], x[3]);
    _MM_TRANSPOSE4_PS(x[4], x[5], x[6], x[7]);
    const __m256 aa = bothHalves(low.aa, high.aa), bb = bothHalves(low.bb, high.bb);
    const __m256 ab2 = bothHalves(low.ab2, high.ab2);
    const __m256 aaInverse = bothHalves(low.aaInverse, high.aaInverse);
    const __m256 bbInverse = bothHalves(low.bbInverse, high.bbInverse);
    const __m256 abInverse = bothHalves(low.abInverse, high.abInverse);
    __m256 error = _mm256_setzero_ps();
    for (int c = 0; c < 3; ++c) {
      const __m256 xc = bothHalves(x[c], x[4 + c]);
      const __m256 yc = _mm256_sub_ps(bothHalves(sums.total[c], sums.total[c]), xc);
      const __m256 a = asStored(_mm256_sub_ps(_mm256_mul_ps(xc, bbInverse), _mm256_mul_ps(yc, abInverse)),
                                grid[c], widen[c]);
      const __m256 b = asStored(_mm256_sub_ps(_mm256_mul_ps(yc, aaInverse), _mm256_mul_ps(xc, abInverse)),
                                grid[c], widen[c]);
      const __m256 e = _mm256_add_ps(
          _mm256_mul_ps(a, _mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(a, aa), _mm256_mul_ps(b, ab2)), xc)),
          _mm256_mul_ps(b, _mm256_sub_ps(_mm256_mul_ps(b, bb), yc)));
      error = _mm256_add_ps(error, e);
    }
    const __m256i packed = bothHalves(low.packed, high.packed);
    const __m256 better = before(bothHalves(low.usable, high.usable), error, packed, bestErrors, bestCuts);
    bestErrors = _mm256_blendv_ps(bestErrors, error, better);
    bestCuts = _mm256_castps_si256(
        _mm256_blendv_ps(_mm256_castsi256_ps(bestCuts), _mm256_castsi256_ps(packed), better));
  }
  // The upper lanes' bests meet the lower's by the same rule.
  const __m256 upperErrors = _mm256_permute2f128_ps(bestErrors, bestErrors, 1);
  const __m256i upperCuts = _mm256_permute2x128_si256(bestCuts, bestCuts, 1);
  const __m256 upperFirst =
      before(_mm256_castsi256_ps(_mm256_set1_epi32(-1)), upperErrors, upperCuts, bestErrors, bestCuts);
  bestErrors = _mm256_blendv_ps(bestErrors, upperErrors, upperFirst);
  bestCuts = _mm256_castps_si256(
      _mm256_blendv_ps(_mm256_castsi256_ps(bestCuts), _mm256_castsi256_ps(upperCuts), upperFirst));
  bests.errors = _mm256_castps256_ps128(bestErrors);
  bests.cuts = _mm256_castsi256_si128(bestCuts);
}
