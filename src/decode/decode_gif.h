// GIF files decoded by the tool: the first frame on its logical screen.
#ifndef VSC2DDS_DECODE_DECODE_GIF_H_
#define VSC2DDS_DECODE_DECODE_GIF_H_

#include <cstddef>

#include "format/gif_layout.h"
#include "image/rgba_image.h"

// Puts into `image` the first frame of the GIF file of `size` bytes at
// `bytes`, whose layout `layout` passed checkGif, as 8-bit RGBA with the top row first,
// the size of the file's logical screen: the frame's colour table (its own
// or the screen's), its transparent index as alpha 0, interlaced rows in
// their place, and the screen outside the frame in the background colour
// (transparent black where the screen has no colour table): 4 bytes a
// texel of the screen and nothing more. Returns false, with `image` empty,
// where the LZW stream does not decode; throws std::bad_alloc when memory
// runs out.
bool decodeGif(const unsigned char* bytes, std::size_t size, const GifLayout& layout,
               RgbaImage& image);

#endif  // VSC2DDS_DECODE_DECODE_GIF_H_
