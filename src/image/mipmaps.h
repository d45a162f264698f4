// Filtered mipmaps: every level the box average of the level above, of the stored values, of the light they stand for, or of the vectors they hold.
#ifndef VSC2DDS_IMAGE_MIPMAPS_H_
#define VSC2DDS_IMAGE_MIPMAPS_H_

#include "image/level_view.h"
#include "image/rgba_image.h"

// The source texels that target texel `t` of `targetSize` covers along one
// axis, out of `sourceSize`: a pair, one where the source has a side of 1,
// and for the last target texel of an odd source also the texel that
// halving would drop, so that none is lost. filterLevel of just the rows of
// a target row's span, into a target one row high, gives that row.
struct Span {
  unsigned first;
  unsigned count;
};
Span spanOf(unsigned t, unsigned sourceSize, unsigned targetSize);

// What a box of texels averages, for a texture's role; alpha is averaged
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
// each target side is half the source side, rounded down, or 1. Each target
// texel averages the 2x2 box of texels it covers; at an odd size the last
// target row or column also covers the row or column that halving drops, so
// that no source texel is lost. Colour is weighted by alpha, so that
// transparent texels do not bleed into visible ones (a box transparent
// throughout keeps its plain average colour); alpha is averaged plainly.
// `filter` says what the colour's average is of.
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

// Filters row `y` of `below`, the level under `top` (levelBelow), from the
// rows of `top` it covers as filterLevel would: read in place where `top`
// holds 8-bit RGBA (the filter sums each box, so rows stored from the
// bottom serve as well), else through `strip`. Throws std::bad_alloc when
// memory runs out.
void filterRowBelow(const LevelView& top, unsigned y, RgbaImage& below, RgbaImage& strip,
                    MipFilter filter = MipFilter::Stored);

// Appends to `chain`, which holds only its top level, every mipmap level
// down to 1x1: each side half the one above, rounded down, or 1, and each
// level filterLevel of the one above, its rows filtered in bands on up to
// `threads` threads, averaging as `filter` says. Returns false when memory
// runs out; `chain` then holds its top level alone.
bool buildMipChain(MipChain& chain, unsigned threads = 1, MipFilter filter = MipFilter::Stored);

#endif  // VSC2DDS_IMAGE_MIPMAPS_H_
