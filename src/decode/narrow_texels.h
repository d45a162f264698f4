// Uncompressed texels wider than channel masks hold, 16-bit channels and the float forms, narrowed to 8-bit RGBA.
#ifndef VSC2DDS_DECODE_NARROW_TEXELS_H_
#define VSC2DDS_DECODE_NARROW_TEXELS_H_

#include <cstddef>
#include <cstdint>

#include "format/dds_layout.h"

// Returns a float alpha as 8 bits: clamped to 0..1 (NaN as 0) and rounded.
unsigned char eightBitAlpha(double alpha);

// Writes to `rgba` the `count` texels of kind `texels` (not Masks) at
// `stored`, little-endian, as 8-bit R, G, B, A: 16-bit channels rounded to
// 8 bits as stored; float colours as linear light shown as an image viewer
// shows it (srgbOfLinear: encoded to sRGB, above 1.0 clamped, below 0 and
// NaN black); float alpha clamped to 0..1 and rounded; forms without alpha
// opaque.
void narrowTexels(const unsigned char* stored, std::size_t count, DdsTexels texels,
                  unsigned char* rgba);

#endif  // VSC2DDS_DECODE_NARROW_TEXELS_H_
