// TGA files decoded by the tool: every kind, depth, origin and RLE packet.
#ifndef VSC2DDS_DECODE_DECODE_TGA_H_
#define VSC2DDS_DECODE_DECODE_TGA_H_

#include <cstddef>

#include "format/tga_header.h"
#include "image/rgba_image.h"

// Puts into `image` the texels of the TGA file of `size` bytes at `bytes`,
// whose header `header` passed checkTga, as 8-bit RGBA with the top row first, whichever corner the
// file starts at: true colour at 15, 16, 24 and 32 bits, grey at 8 bits and
// with alpha at 16, indices into a map of 15-, 24- or 32-bit entries, raw or
// run-length encoded. 15- and 16-bit channels are widened by widenTexels;
// a 16-bit texel's top bit is alpha where the header gives the texels an
// alpha bit and some texel sets it (a file that claims alpha and sets it
// nowhere is opaque, as its texels would otherwise all vanish); 32-bit
// alpha is taken as stored. Throws std::bad_alloc when memory runs out.
void decodeTga(const unsigned char* bytes, std::size_t size, const TgaHeader& header,
               RgbaImage& image);

#endif  // VSC2DDS_DECODE_DECODE_TGA_H_
