// Filtered mipmaps: every level the alpha-weighted area average of the level above.
#ifndef VSC2DDS_TEXTURE_MIPMAPS_H_
#define VSC2DDS_TEXTURE_MIPMAPS_H_

#include <IL/il.h>

// Computes a `targetWidth` x `targetHeight` level from a `sourceWidth` x
// `sourceHeight` one, both 8-bit RGBA rows without padding, for any target no
// larger than the source. Each target texel averages the source area it
// covers, weighted by the part of each texel inside it, so that at odd sizes
// no source texel is lost. Colour is weighted by alpha, so that transparent
// texels do not bleed into visible ones (an area that is transparent
// throughout keeps its plain average colour); alpha is averaged plainly.
void filterLevel(const unsigned char* source, unsigned sourceWidth,
                 unsigned sourceHeight, unsigned char* target,
                 unsigned targetWidth, unsigned targetHeight);

// Refills every mipmap level below the top of an 8-bit RGBA `image` with
// filterLevel of the level above; other images keep DevIL's levels. The
// levels keep the sizes that DevIL gave them. Returns false when a level is
// missing or not like the top, or memory runs out; the image stays bound.
bool filterMipmaps(ILuint image);

#endif  // VSC2DDS_TEXTURE_MIPMAPS_H_
