// JPEG files of three components decoded by the tool through libjpeg, rows as they come, with the texels DevIL's loader gives.
#ifndef VSC2DDS_DECODE_DECODE_JPEG_H_
#define VSC2DDS_DECODE_DECODE_JPEG_H_

#include <cstddef>

#include "decode/own_decode.h"

// Decodes a JPEG file of `size` bytes at `bytes` that passed checkJpeg,
// where libjpeg gives it as RGB (YCbCr or RGB samples): `texels` gets its
// rows, top row first, 3 bytes a texel, and `view` sees them as DevIL's
// image of the file would be seen, with the same texels (libjpeg's
// defaults, as DevIL's loader leaves them, and corrupt data decoded as
// libjpeg decodes it). `rows`, where given, is told of the rows as they
// arrive (DecodedRows). Returns NotHere, before anything is decoded, for
// grey and the other layouts; Failed, with `texels` empty, where libjpeg
// reports an error; throws std::bad_alloc when memory runs out.
OwnDecode decodeJpeg(const unsigned char* bytes, std::size_t size, UninitializedBytes& texels,
                     LevelView& view, DecodedRows* rows = nullptr);

#endif  // VSC2DDS_DECODE_DECODE_JPEG_H_
