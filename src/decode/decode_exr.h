// OpenEXR files decoded through tinyexr: linear light, premultiplied by alpha, shown as an image viewer shows it.
#ifndef VSC2DDS_DECODE_DECODE_EXR_H_
#define VSC2DDS_DECODE_DECODE_EXR_H_

#include <cstddef>

#include "format/exr_layout.h"
#include "image/rgba_image.h"

// Puts into `image` the texels of an OpenEXR file of `size` bytes at
// `bytes` whose layout `layout` passed checkExr, as 8-bit RGBA with the top
// row first: tinyexr's RGBA (grey of one channel in all three colours,
// opaque without an A channel), the colour divided by alpha, as the format
// stores it premultiplied, then encoded to sRGB with light above 1.0
// clamped; alpha clamped to 0..1. Returns false, with `image` empty, where
// tinyexr fails to decode it; throws std::bad_alloc when memory runs out.
bool decodeExr(const unsigned char* bytes, std::size_t size, const ExrLayout& layout,
               RgbaImage& image);

#endif  // VSC2DDS_DECODE_DECODE_EXR_H_
