// Blocks decoded to texels exactly as graphics hardware decodes them: DXT1, DXT3 and DXT5, BC4, BC5, BC6H and BC7.
#ifndef VSC2DDS_BC_DXT_DECODE_H_
#define VSC2DDS_BC_DXT_DECODE_H_

#include <cstddef>

#include "format/block_format.h"
#include "image/rgba_image.h"

// Puts into `level` the `width` x `height` texels that the blocks at
// `blocks` (block rows from the top) hold in `format`. DXT colour: 5- and
// 6-bit endpoints widened by repeating their top bits, so that 6-bit 40 is
// 162 and every maximum 255, and the colours between them at a third and two
// thirds (a half in DXT1's three-colour blocks, whose fourth index is
// transparent black); DXT3 and DXT5 colour blocks always have four colours.
// BC4 holds one channel, given as grey; BC5 holds red (a normal's X) in its
// first half and green (Y) in its second, and blue is rebuilt as the Z of a
// unit normal, sqrt(1 - X^2 - Y^2) with each axis mapped from 0..255 to
// -1..1; BC7 as decodeBc7Block decodes it; BC6H's half floats of linear
// light encoded to sRGB, above 1.0 clamped, opaque. Throws std::bad_alloc when memory runs out.
void decompressBlocks(const unsigned char* blocks, unsigned width, unsigned height,
                      BlockFormat format, RgbaImage& level);

// Puts into `alphas` the 16 values, in rows from the top, of the 8-byte
// alpha block at `block` (DXT5's alpha half, a BC4 block, either half of
// BC5), interpolated as libsquish does: eight values where the first
// endpoint is the greater, else six and 0 and 255.
void decompressAlphaBlock(const unsigned char* block, unsigned char alphas[16]);

// Returns the blue of a normal map's texel: the Z of the unit normal whose
// X and Y are `red` and `green` (as decompressBlocks gives BC5).
unsigned char normalBlue(unsigned char red, unsigned char green);

// Sets the blue of each of the `count` RGBA texels at `rgba` to normalBlue
// of its red and green.
void rebuildNormalBlue(unsigned char* rgba, std::size_t count);

#endif  // VSC2DDS_BC_DXT_DECODE_H_
