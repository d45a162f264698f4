// Filtered mipmaps: every level the alpha-weighted box average of the level above.
#ifndef VSC2DDS_TEXTURE_MIPMAPS_H_
#define VSC2DDS_TEXTURE_MIPMAPS_H_

#include <IL/il.h>

// Computes the next level, `targetWidth` x `targetHeight` texels, from a
// `sourceWidth` x `sourceHeight` one, both 8-bit RGBA rows without padding;
// each target side is half the source side, rounded down, or 1. Each target
// texel averages the 2x2 box of texels it covers; at an odd size the last
// target row or column also covers the row or column that halving drops, so
// that no source texel is lost. Colour is weighted by alpha, so that
// transparent texels do not bleed into visible ones (a box transparent
// throughout keeps its plain average colour); alpha is averaged plainly.
void filterLevel(const unsigned char* source, unsigned sourceWidth,
                 unsigned sourceHeight, unsigned char* target,
                 unsigned targetWidth, unsigned targetHeight);

// Refills every mipmap level below the top of an 8-bit RGBA `image` with
// filterLevel of the level above; other images keep DevIL's levels. The
// levels keep the sizes that DevIL gave them. Returns false when a level is
// missing or not like the top; the image stays bound.
bool filterMipmaps(ILuint image);

#endif  // VSC2DDS_TEXTURE_MIPMAPS_H_
