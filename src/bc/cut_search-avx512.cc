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

// Four groups of cuts side by side, a group a quarter.
struct CutQuad {
  __m512i cut[3];
  __m512 aa, bb, ab2, aaInverse, bbInverse, abInverse;
  __m512i packed;
  __mmask16 usable;
};

// The quad of groups `g` to `g` + 3 of `count`; past the count, the last
// group again: the same cuts keep the same bests.
CutQuad quadOf(const CutGroup* groups, int count, int g) {
  const CutGroup* quad[4];
  for (int q = 0; q < 4; ++q) quad[q] = &groups[g + q < count ? g + q : count - 1];
  CutQuad wide;
  for (int r = 0; r < 3; ++r) wide.cut[r] = cutsOf(quad, r);
  wide.aa = fourQuarters(quad[0]->aa, quad[1]->aa, quad[2]->aa, quad[3]->aa);
  wide.bb = fourQuarters(quad[0]->bb, quad[1]->bb, quad[2]->bb, quad[3]->bb);
  wide.ab2 = fourQuarters(quad[0]->ab2, quad[1]->ab2, quad[2]->ab2, quad[3]->ab2);
  wide.aaInverse = fourQuarters(quad[0]->aaInverse, quad[1]->aaInverse, quad[2]->aaInverse, quad[3]->aaInverse);
  wide.bbInverse = fourQuarters(quad[0]->bbInverse, quad[1]->bbInverse, quad[2]->bbInverse, quad[3]->bbInverse);
  wide.abInverse = fourQuarters(quad[0]->abInverse, quad[1]->abInverse, quad[2]->abInverse, quad[3]->abInverse);
  wide.packed = fourQuarters(quad[0]->packed, quad[1]->packed, quad[2]->packed, quad[3]->packed);
  const __m512i usable = _mm512_castps_si512(
      fourQuarters(quad[0]->usable, quad[1]->usable, quad[2]->usable, quad[3]->usable));
  wide.usable = _mm512_test_epi32_mask(usable, usable);
  return wide;
}

// The search of one block's cuts, sixteen a vector.
class Search {
 public:
  Search(const CutSums& sums, const LaneBests& bests) {
    // Each channel's 18 running sums as two tables of 16, which a lane's
    // cut indexes: 0 to 15 in the first, 16 and the empty 17 in the second.
    alignas(16) float prefix[18][4];
    for (int k = 0; k < 18; ++k) _mm_store_ps(prefix[k], sums.prefix[k]);
    for (int c = 0; c < 3; ++c) {
      alignas(64) float table[32] = {};
      for (int k = 0; k < 18; ++k) table[k] = prefix[k][c];
      low_[c] = _mm512_load_ps(table);
      high_[c] = _mm512_load_ps(table + 16);
      total_[c] = _mm512_set1_ps(_mm_cvtss_f32(sums.total[c]));
    }
    errors_ = fourQuarters(bests.errors, bests.errors, bests.errors, bests.errors);
    cuts_ = fourQuarters(bests.cuts, bests.cuts, bests.cuts, bests.cuts);
  }

  void add(const CutQuad& w) {
    const __m512 grid[3] = {_mm512_set1_ps(STEP_5), _mm512_set1_ps(STEP_6), _mm512_set1_ps(STEP_5)};
    const __m512i widen[3] = {_mm512_set1_epi32(WIDEN_5), _mm512_set1_epi32(WIDEN_6),
                              _mm512_set1_epi32(WIDEN_5)};
    __m512 error = _mm512_setzero_ps();
    for (int c = 0; c < 3; ++c) {
      // The sums at the three cuts, added in the order the four-lane search adds them.
      const __m512 xc = _mm512_add_ps(_mm512_add_ps(_mm512_permutex2var_ps(low_[c], w.cut[0], high_[c]),
                                                    _mm512_permutex2var_ps(low_[c], w.cut[1], high_[c])),
                                      _mm512_permutex2var_ps(low_[c], w.cut[2], high_[c]));
      const __m512 yc = _mm512_sub_ps(total_[c], xc);
      const __m512 a = asStored(_mm512_sub_ps(_mm512_mul_ps(xc, w.bbInverse), _mm512_mul_ps(yc, w.abInverse)),
                                grid[c], widen[c]);
      const __m512 b = asStored(_mm512_sub_ps(_mm512_mul_ps(yc, w.aaInverse), _mm512_mul_ps(xc, w.abInverse)),
                                grid[c], widen[c]);
      const __m512 e = _mm512_add_ps(
          _mm512_mul_ps(a, _mm512_sub_ps(_mm512_add_ps(_mm512_mul_ps(a, w.aa), _mm512_mul_ps(b, w.ab2)), xc)),
          _mm512_mul_ps(b, _mm512_sub_ps(_mm512_mul_ps(b, w.bb), yc)));
      error = _mm512_add_ps(error, e);
    }
    const __mmask16 better = before(w.usable, error, w.packed, errors_, cuts_);
    errors_ = _mm512_mask_blend_ps(better, errors_, error);
    cuts_ = _mm512_mask_blend_epi32(better, cuts_, w.packed);
  }

  // The quarters' bests meet: the halves', then the quarters' of each half.
  void finish(LaneBests& bests) {
    meet<_MM_SHUFFLE(1, 0, 3, 2)>(errors_, cuts_);
    meet<_MM_SHUFFLE(2, 3, 0, 1)>(errors_, cuts_);
    bests.errors = _mm512_castps512_ps128(errors_);
    bests.cuts = _mm512_castsi512_si128(cuts_);
  }

 private:
  __m512 low_[3], high_[3], total_[3];
  __m512 errors_;
  __m512i cuts_;
};

}  // namespace

void searchCutsSixteenWide(const CutGroup* groups, int count, const CutSums& sums, LaneBests& bests) {
  Search search(sums, bests);
  for (int g = 0; g < count; g += 4) search.add(quadOf(groups, count, g));
  search.finish(bests);
}
