// TIFF files decoded by the tool through libtiff: the first page, every layout libtiff's RGBA reader converts, turned upright.
#ifndef VSC2DDS_DECODE_DECODE_TIFF_H_
#define VSC2DDS_DECODE_DECODE_TIFF_H_

#include <cstddef>

#include "image/rgba_image.h"

// Puts into `image` the first page of the well-formed TIFF file of `size`
// bytes at `bytes` (tiffIsWellFormed) as 8-bit RGBA with the top row first,
// as its Orientation tag says it shows (mirrored, turned or transposed).
// libtiff converts grey, palettes, RGB, YCbCr, CMYK and CIE L*a*b*, 16-bit
// samples rounded to 8; colour with an alpha sample keeps the colour as
// stored where the alpha is unassociated, and is divided by the alpha where
// the file stores it premultiplied (associated). Returns false, with `image`
// empty, where the file is not well-formed or a strip or tile does not
// decode; throws std::bad_alloc when memory runs out.
bool decodeTiff(const unsigned char* bytes, std::size_t size, RgbaImage& image);

#endif  // VSC2DDS_DECODE_DECODE_TIFF_H_
