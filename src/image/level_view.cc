// A level seen where it is held, in the tool's own texels or in DevIL's image, read row by row as 8-bit RGBA.
#include "image/level_view.h"

#include <cstring>

// Reads a level through its view, whichever row is stored first and whatever its channel layout,
// with rows packed without padding. Row lookups go through this function, which turns a row
// counted from the top into its stored place: row 0 of a bottom-first level of height 4 is stored
// row 3. The alpha scans walk the texels in stored order instead, since row order cannot change
// their result.
const unsigned char* rowOf(const LevelView& view, unsigned y) {
  const unsigned stored = view.bottomFirst ? view.height - 1 - y : y;
  return view.texels + std::size_t(stored) * view.width * view.layout.channels;
}

bool isRgbaLayout(const ByteLayout& layout) {
  return layout.channels == 4 && layout.red == 0 && layout.green == 1 && layout.blue == 2 &&
         layout.alpha;
}

LevelView viewOf(const RgbaImage& level) {
  LevelView view;
  view.texels = level.texels.data();
  view.width = level.width;
  view.height = level.height;
  return view;
}

// `first + count` must not exceed the view's height, as nothing here checks it. The strip is
// resized to fit, so one can serve for several calls.
void readRows(const LevelView& view, unsigned first, unsigned count, RgbaImage& strip) {
  strip.width = view.width;
  strip.height = count;
  const std::size_t rowBytes = std::size_t(view.width) * 4;
  strip.texels.resize(rowBytes * count);
  for (unsigned i = 0; i < count; ++i) {
    const unsigned char* source = rowOf(view, first + i);
    unsigned char* target = strip.texels.data() + i * rowBytes;
    // Texels already in RGBA order are copied a whole row at once.
    if (isRgbaLayout(view.layout)) {
      std::memcpy(target, source, rowBytes);
      continue;
    }
    const ByteLayout& layout = view.layout;
    for (unsigned x = 0; x < view.width; ++x, source += layout.channels, target += 4) {
      copyTexelAsRgba(source, layout, target);
    }
  }
}

std::size_t countAlphaAtLeast(const LevelView& view, unsigned char reference) {
  const std::size_t texels = std::size_t(view.width) * view.height;
  if (!view.layout.alpha) return texels;  // every alpha is 255
  std::size_t count = 0;
  // Alpha, where a layout has it, is the fourth byte of a texel.
  const unsigned char* alpha = view.texels + 3;
  for (std::size_t i = 0; i < texels; ++i, alpha += view.layout.channels) {
    count += *alpha >= reference;
  }
  return count;
}

bool alphaIsBinary(const LevelView& view) {
  if (!view.layout.alpha) return true;
  const std::size_t texels = std::size_t(view.width) * view.height;
  const unsigned char* alpha = view.texels + 3;
  for (std::size_t i = 0; i < texels; ++i, alpha += view.layout.channels) {
    if (*alpha != 0 && *alpha != 255) return false;
  }
  return true;
}
