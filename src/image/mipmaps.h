// Filtered mipmaps: each level from the one above by a Kaiser-windowed sinc where a side halves exactly and a box where it is odd, of the stored values, the light they stand for or the vectors they hold, held to the range of the texels around each target texel.
#ifndef VSC2DDS_IMAGE_MIPMAPS_H_
#define VSC2DDS_IMAGE_MIPMAPS_H_

#include <vector>

#include "image/level_view.h"
#include "image/rgba_image.h"

// The source texels that target texel `t` of `targetSize` covers along one
// axis, out of `sourceSize`: a pair, one where the source has a side of 1,
// and for the last target texel of an odd source also the texel that
// halving would drop, so that none is lost.
struct Span {
  unsigned first;
  unsigned count;
};
Span spanOf(unsigned t, unsigned sourceSize, unsigned targetSize);

// What the filter weighs and sums, for a texture's role; alpha is filtered
// plainly in every one.
enum class MipFilter {
  // The stored values, colour weighted by alpha (data: heights, masks).
  Stored,
  // The light that sRGB-encoded colour stands for (linearLightOf), weighted
  // by alpha, encoded again with rounding (colour textures).
  LinearLight,
  // The vectors of a normal map (each channel 0 to 255 for -1 to 1),
  // renormalised to unit length, a zero sum (0, 0, 1), encoded again.
  UnitVectors,
};

// Computes the next level, `targetWidth` x `targetHeight` texels, from a
// `sourceWidth` x `sourceHeight` one, both 8-bit RGBA rows without padding;
// each target side is half the source side, rounded down, or 1. Along a
// side that halves exactly each target texel weighs the twelve source
// texels nearest its centre by a sinc of the target's rate in a Kaiser
// window (three target texels either side, alpha 4); along an odd side, a
// side of 1, and for the three target texels nearest each edge, whose
// kernel would reach past it, it takes the plain mean of the texels it
// covers (spanOf), so that none is lost.
// Each channel is then held to the range of the source texels it covers
// and one more either side in each direction, so that the filter sharpens
// without ringing. Colour is weighted by alpha, so that transparent texels
// do not bleed into visible ones, and held to the range of the visible
// texels (where almost nothing shows, it is the plain colour); alpha is
// filtered plainly. `filter` says what the colour's values are. The same
// rows always give the same bytes, however they are banded.
void filterLevel(const unsigned char* source, unsigned sourceWidth,
                 unsigned sourceHeight, unsigned char* target,
                 unsigned targetWidth, unsigned targetHeight,
                 MipFilter filter = MipFilter::Stored);

// Does the same for target rows `firstRow` to `endRow` - 1 alone: rows of
// a target filtered in bands come out as filterLevel makes them.
void filterRows(const unsigned char* source, unsigned sourceWidth, unsigned sourceHeight,
                unsigned char* target, unsigned targetWidth, unsigned targetHeight,
                unsigned firstRow, unsigned endRow, MipFilter filter = MipFilter::Stored);

// Returns the level below `top`: each side half the one above, rounded
// down, or 1, its texels not yet filtered (filterRowBelow fills them).
// Throws std::bad_alloc when memory runs out.
RgbaImage levelBelow(const LevelView& top);

// What filtering a row needs beside its source and target, kept from row
// to row of one level so that a band allocates once and decodes each
// source row once: the last ROWS source rows decoded (the filter's values
// as floats, which source row each slot holds, and whether it is opaque,
// of the level at `texels` and the filter they were decoded for), and the
// sums and ranges of every source column.
struct MipScratch {
  static const unsigned ROWS = 16;
  std::vector<float> decoded;
  int rowIn[ROWS];
  bool opaque[ROWS];
  const unsigned char* texels = nullptr;
  unsigned width = 0, height = 0;
  int filter = -1;
  std::vector<float> columns;
};

// Filters row `y` of `below`, the level under `top` (levelBelow), from the
// rows of `top` around it as filterLevel would, reading `top` in place in
// its layout. Throws std::bad_alloc when memory runs out.
void filterRowBelow(const LevelView& top, unsigned y, RgbaImage& below, MipScratch& scratch,
                    MipFilter filter = MipFilter::Stored);

// Appends to `chain`, which holds only its top level, every mipmap level
// down to 1x1: each side half the one above, rounded down, or 1, and each
// level filterLevel of the one above, its rows filtered in bands on up to
// `threads` threads, averaging as `filter` says. Returns false when memory
// runs out; `chain` then holds its top level alone.
bool buildMipChain(MipChain& chain, unsigned threads = 1, MipFilter filter = MipFilter::Stored);

#endif  // VSC2DDS_IMAGE_MIPMAPS_H_
