// PCX files decoded by the tool: 8-bit palettes, RGB and RGBA planes, and 1-bit monochrome.
#ifndef VSC2DDS_DECODE_DECODE_PCX_H_
#define VSC2DDS_DECODE_DECODE_PCX_H_

#include <cstddef>

#include "format/pcx_header.h"
#include "image/rgba_image.h"

// Returns true when a PCX file whose header `header` passed checkPcx is one
// that decodePcx decodes: 8 bits in one plane (palette indices), three (RGB)
// or four (RGBA), and 1-bit monochrome in one plane. DevIL refuses 8-bit
// lines of odd length, as ImageMagick writes odd widths, and gives 1-bit
// files wrong texels after the first; it decodes 16 colours in four planes.
bool pcxNeedsOwnDecode(const PcxHeader& header);

// Puts into `image` the texels of such a file of `size` bytes at `bytes` as
// 8-bit RGBA with the top row first: indices looked up in the palette at
// the file's end, RGB opaque, RGBA's fourth plane as alpha; a monochrome
// file's set bit white and clear one black, its header's palette not read,
// as GIMP and DevIL do not read it (most writers leave it black). Returns
// false, with `image` empty, when the file is not one; throws
// std::bad_alloc when memory runs out.
bool decodePcx(const unsigned char* bytes, std::size_t size, const PcxHeader& header,
               RgbaImage& image);

#endif  // VSC2DDS_DECODE_DECODE_PCX_H_
