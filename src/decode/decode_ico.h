// The DIB of an ICO or CUR entry decoded by the tool: its palette or colours, and its alpha or AND mask.
#ifndef VSC2DDS_DECODE_DECODE_ICO_H_
#define VSC2DDS_DECODE_DECODE_ICO_H_

#include "format/ico_layout.h"
#include "image/rgba_image.h"

// Puts into `image` the texels of the DIB entry `layout` (which passed
// checkIco, not a PNG one) of the file at `bytes`, as 8-bit RGBA with the
// top row first: 1, 4 and 8 bits looked up in the palette, 24 and 32 as
// stored; a 32-bit entry's alpha where any texel's is not 0 (icons of
// Windows XP and later), else, and for the others, the AND mask's set bits
// transparent. Throws std::bad_alloc when memory runs out.
void decodeIco(const unsigned char* bytes, const IcoLayout& layout, RgbaImage& image);

#endif  // VSC2DDS_DECODE_DECODE_ICO_H_
