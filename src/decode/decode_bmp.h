// BMP files decoded by the tool where DevIL would misread them: OS/2's, 16-bit texels and bit fields.
#ifndef VSC2DDS_DECODE_DECODE_BMP_H_
#define VSC2DDS_DECODE_DECODE_BMP_H_

#include <cstddef>

#include "decode/own_decode.h"
#include "format/bmp_header.h"
#include "image/decoded_rows.h"
#include "image/level_view.h"
#include "image/rgba_image.h"

// Returns true when a BMP file whose header `info` passed checkBmp holds
// texels that decodeBmp decodes: 16-bit texels or bit fields, whose
// channels DevIL shifts (white comes out 248) and whose alpha it drops, and
// OS/2's 12-byte header, whose 24-bit files DevIL 1.7.8 refuses and whose
// 3-byte palette entries it misreads.
bool bmpNeedsOwnDecode(const BmpInfo& info);

// Decodes such a file at `bytes` into `texels` as 8-bit RGBA with the top
// row first, that `view` then sees (decodeRowsInto): each channel widened
// from the masks the check read (widenTexels), or palette indices looked
// up, telling `rows` (where given) of each row as it is decoded. Returns
// NotHere, with `texels` untouched, for a file that is not one; throws
// std::bad_alloc when memory runs out.
OwnDecode decodeBmp(const unsigned char* bytes, const BmpInfo& info, UninitializedBytes& texels,
                    LevelView& view, DecodedRows* rows = nullptr);

#endif  // VSC2DDS_DECODE_DECODE_BMP_H_
