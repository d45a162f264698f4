// What the colour encoder's search of cuts shares between its four-lane form and its eight- and sixteen-lane forms for processors with AVX2 and AVX-512.
#ifndef VSC2DDS_BC_CUT_SEARCH_H_
#define VSC2DDS_BC_CUT_SEARCH_H_

#include <emmintrin.h>

// The steps of 5 and 6 bits in 0..255, and the factors over 16 that widen
// them again as the block decodes: 5 bits as q * 33 / 4 = q * 132 / 16, 6
// bits as q * 65 / 16, in 16-bit halves that never overflow.
const float STEP_5 = 31.0f / 255, STEP_6 = 63.0f / 255;
const int WIDEN_5 = 132, WIDEN_6 = 65;

// A cut of the texels, in their order along the axis, into runs that take
// the block's colours in order along the line (for four: the first
// endpoint, a third of the way, two thirds, the second; for three: the
// first, halfway, the second), given as the first texel of every run after
// the first. Four cuts lie side by side, one to a lane, with what of their
// least squares only the cut decides: the endpoints' weights aa, bb and
// twice ab, and the same three over the determinant (halved, as the sums
// they meet are doubled). A lane whose cut fits no line (every texel in one
// run) has `usable` clear.
struct CutGroup {
  unsigned char at[3][4];  // three colours' third is 17, the empty sum
  __m128 aa, bb, ab2, aaInverse, bbInverse, abInverse;
  __m128 usable;
  __m128i packed;  // each lane's cut, a byte each, first lowest
};

// What every cut of one block meets: twice the running sums of its texels
// in their order along the axis, each times the share of the first
// endpoint's sum that a cut there takes (R, G, B and a zero; the 18th is
// the empty sum), and twice the sum of them all, each channel in every lane.
struct CutSums {
  __m128 prefix[18];
  __m128 total[3];
};

// Each lane's least error so far, less the texels' own squares, with its
// packed cut. A cut replaces a lane's best where it errs less, or as much
// with a lesser packed cut: the best cut found is then the same however
// the cuts fall into lanes.
struct LaneBests {
  __m128 errors;
  __m128i cuts;
};

// Search `count` groups of cuts at `groups` as the four-lane search does,
// eight or sixteen cuts a vector, each lane's error the same to the bit,
// and keep in `bests` lanes whose best is the one that search finds. Only
// in builds that define VSC2DDS_WIDE_CUT_SEARCH, for processors with AVX2,
// and AVX-512 F and BW for sixteen (cutSearchLanes).
void searchCutsEightWide(const CutGroup* groups, int count, const CutSums& sums, LaneBests& bests);
void searchCutsSixteenWide(const CutGroup* groups, int count, const CutSums& sums, LaneBests& bests);

// The lanes the search runs: 4, or 8 or 16 where the build has that form
// and the processor runs it, the widest chosen as the tool starts; tests
// set it to compare the forms.
extern int cutSearchLanes;

// Returns the widest form this build and processor run.
int widestCutSearch();

#endif  // VSC2DDS_BC_CUT_SEARCH_H_
