// A level seen where it is held, in the tool's own texels or in DevIL's image, read row by row as 8-bit RGBA.
#ifndef VSC2DDS_IMAGE_LEVEL_VIEW_H_
#define VSC2DDS_IMAGE_LEVEL_VIEW_H_

#include <cstddef>

#include "image/rgba_image.h"

// 8-bit texels of `channels` bytes, the byte of each channel within a
// texel; without alpha every texel is opaque.
struct ByteLayout {
  unsigned channels = 4;
  unsigned red = 0, green = 1, blue = 2;
  bool alpha = true;
};

// Returns true when texels of `layout` are 8-bit RGBA as they stand, and
// can be copied or read in place without reordering.
bool isRgbaLayout(const ByteLayout& layout);

// Puts the texel of `layout` at `source` into `target` as 8-bit RGBA.
inline void copyTexelAsRgba(const unsigned char* source, const ByteLayout& layout,
                            unsigned char* target) {
  target[0] = source[layout.red];
  target[1] = source[layout.green];
  target[2] = source[layout.blue];
  target[3] = layout.alpha ? source[3] : 255;
}

// `height` rows of `width` texels at `texels`, one row after the other,
// the bottom row first when `bottomFirst`. It does not own the texels.
struct LevelView {
  const unsigned char* texels = nullptr;
  unsigned width = 0;
  unsigned height = 0;
  ByteLayout layout;
  bool bottomFirst = false;
};

// Returns a view of `level`, which must outlive it.
LevelView viewOf(const RgbaImage& level);

// Returns the first texel of row `y` of `view`, counted from the top.
const unsigned char* rowOf(const LevelView& view, unsigned y);

// Puts rows `first` to `first + count - 1` of `view`, counted from the top,
// into `strip` as 8-bit RGBA: `view.width` x `count` texels.
void readRows(const LevelView& view, unsigned first, unsigned count, RgbaImage& strip);

// Returns how many texels of `view` have an alpha of at least `reference`.
std::size_t countAlphaAtLeast(const LevelView& view, unsigned char reference);

// Returns true when every alpha of `view` is 0 or 255. It stops at the
// first that is not.
bool alphaIsBinary(const LevelView& view);

#endif  // VSC2DDS_IMAGE_LEVEL_VIEW_H_
