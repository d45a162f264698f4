// Radiance HDR files decoded by the tool: RGBE texels of linear light, shown as an image viewer shows them.
#ifndef VSC2DDS_DECODE_DECODE_HDR_H_
#define VSC2DDS_DECODE_DECODE_HDR_H_

#include <cstddef>

#include "format/hdr_header.h"
#include "image/rgba_image.h"

// Puts into `image` the texels of a Radiance file of `size` bytes at
// `bytes` whose header `header` passed checkHdr, as 8-bit RGBA with the top
// row first: each RGBE texel's light, mantissa * 2^(exponent - 136) as
// stb_image, OpenCV and ImageMagick read it (Radiance's own reader adds half
// a mantissa step, which turns the zero green of a pure red into a visible
// 13), encoded to sRGB with light above 1.0 clamped, opaque. Returns false, with `image`
// empty, where a scanline is not there after all; throws std::bad_alloc
// when memory runs out.
bool decodeHdr(const unsigned char* bytes, std::size_t size, const HdrHeader& header,
               RgbaImage& image);

#endif  // VSC2DDS_DECODE_DECODE_HDR_H_
