// BMP files decoded by the tool where DevIL would misread them: OS/2's, 16-bit texels and bit fields.
#ifndef VSC2DDS_DECODE_DECODE_BMP_H_
#define VSC2DDS_DECODE_DECODE_BMP_H_

#include <cstddef>

#include "format/bmp_header.h"
#include "image/rgba_image.h"

// Returns true when a BMP file whose header `info` passed checkBmp holds
// texels that decodeBmp decodes: 16-bit texels or bit fields, whose
// channels DevIL shifts (white comes out 248) and whose alpha it drops, and
// OS/2's 12-byte header, whose 24-bit files DevIL 1.7.8 refuses and whose
// 3-byte palette entries it misreads.
bool bmpNeedsOwnDecode(const BmpInfo& info);

// Puts into `image` the texels of such a file at `bytes` as 8-bit RGBA with the top
// row first: each channel widened from the masks the check read
// (widenTexels), or palette indices looked up. Returns false, with `image`
// empty, when the file is not one; throws std::bad_alloc when memory runs
// out.
bool decodeBmp(const unsigned char* bytes, const BmpInfo& info, RgbaImage& image);

#endif  // VSC2DDS_DECODE_DECODE_BMP_H_
