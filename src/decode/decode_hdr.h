// Radiance HDR files decoded by the tool: RGBE texels of linear light, shown as an image viewer shows them.
#ifndef VSC2DDS_DECODE_DECODE_HDR_H_
#define VSC2DDS_DECODE_DECODE_HDR_H_

#include <cstddef>

#include "decode/own_decode.h"
#include "format/hdr_header.h"

// Decodes the texels of a Radiance file of `size` bytes at `bytes` whose
// header `header` passed checkHdr into `texels` as 8-bit RGB, the top row
// first, and sets `view` on them (decodeRowsInto): each RGBE texel's light,
// mantissa * 2^(exponent - 136) as stb_image, OpenCV and ImageMagick read it
// (Radiance's own reader adds half a mantissa step, which turns the zero
// green of a pure red into a visible 13), encoded to sRGB with light above
// 1.0 clamped. `rows`, where given, is told of each row as it arrives where
// the file stores the top row first, of them all at the end where it
// stores the bottom row first. Returns Failed, with `texels` empty, where a
// scanline is not there after all; throws std::bad_alloc when memory runs
// out.
OwnDecode decodeHdr(const unsigned char* bytes, std::size_t size, const HdrHeader& header,
                    UninitializedBytes& texels, LevelView& view, DecodedRows* rows = nullptr);

#endif  // VSC2DDS_DECODE_DECODE_HDR_H_
