// Uncompressed texels of any channel masks widened to 8-bit RGBA.
#ifndef VSC2DDS_DECODE_WIDEN_TEXELS_H_
#define VSC2DDS_DECODE_WIDEN_TEXELS_H_

#include <cstddef>

#include "format/masks.h"

// Writes to `rgba` the `count` texels of `texelBytes` little-endian bytes
// each at `texels` as 8-bit R, G, B, A: each channel of `masks` widened from
// its bits to 8 by rounding its fraction of the full range, so that a
// stored maximum is 255 (DevIL shifts instead, so that white comes out
// 248). A layout without an alpha mask is opaque; one without green and
// blue masks is grey, its red mask filling all three.
void widenTexels(const unsigned char* texels, std::size_t count, unsigned texelBytes,
                 const TexelMasks& masks, unsigned char* rgba);

#endif  // VSC2DDS_DECODE_WIDEN_TEXELS_H_
