// A level seen where it is held, in the tool's own texels or in DevIL's image, read row by row as 8-bit RGBA.
#ifndef VSC2DDS_IMAGE_LEVEL_VIEW_H_
#define VSC2DDS_IMAGE_LEVEL_VIEW_H_

#include <cstddef>
#include <cstdint>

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

// Returns the texel of `layout` at `source` as 8-bit RGBA in one word, red
// in the low byte, so that on a little-endian processor the word stored
// whole is the texel's RGBA bytes.
inline std::uint32_t rgbaWordOf(const unsigned char* source, const ByteLayout& layout) {
  return std::uint32_t(source[layout.red]) | std::uint32_t(source[layout.green]) << 8 |
         std::uint32_t(source[layout.blue]) << 16 | std::uint32_t(layout.alpha ? source[3] : 255) << 24;
}

// Puts the texel of `layout` at `source` into `target` as 8-bit RGBA.
inline void copyTexelAsRgba(const unsigned char* source, const ByteLayout& layout,
                            unsigned char* target) {
  const std::uint32_t rgba = rgbaWordOf(source, layout);
  for (int c = 0; c < 4; ++c) target[c] = static_cast<unsigned char>(rgba >> (8 * c));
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
