// The decodes the tool makes itself where it can and leaves to DevIL where not: how they end, and the step they share.
#ifndef VSC2DDS_DECODE_OWN_DECODE_H_
#define VSC2DDS_DECODE_OWN_DECODE_H_

#include <functional>

#include "image/decoded_rows.h"
#include "image/level_view.h"
#include "image/rgba_image.h"

enum class OwnDecode {
  Decoded,
  NotHere,  // another layout: DevIL decodes it
  Failed,   // the library refused the file
};

// Decodes a level of `width` x `height` texels of `layout` into `texels`,
// rows one after the other from the top: sizes them, sets `view` on them,
// tells `rows` (where given) that the decode started, runs
// `readRows(texels, told)`, which decodes every row and tells `told` (null
// where `rows` is) of the rows it holds as it goes, top down, where its
// file allows, and tells `rows` that it is done however that ends. Rows
// reach `rows` rising; those `readRows` did not tell of before it succeeded
// (a file stored bottom up or a plane at a time) are told at its end.
// Returns Decoded, or Failed with `texels` and `view` empty where
// `readRows` returns false; throws std::bad_alloc, before `rows` hears of
// anything, when memory runs out.
OwnDecode decodeRowsInto(unsigned width, unsigned height, const ByteLayout& layout,
                         UninitializedBytes& texels, LevelView& view, DecodedRows* rows,
                         const std::function<bool(unsigned char*, DecodedRows*)>& readRows);

// The layout of texels of three bytes, RGB, or four where they hold
// `alpha`: an image without alpha takes a quarter less memory.
inline ByteLayout rgbOrRgba(bool alpha) {
  ByteLayout layout;
  if (!alpha) {
    layout.channels = 3;
    layout.alpha = false;
  }
  return layout;
}

#endif  // VSC2DDS_DECODE_OWN_DECODE_H_
