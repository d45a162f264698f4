// PNG files of 8-bit RGB or RGBA decoded by the tool through libpng, row by row, with the texels DevIL's loader gives.
#ifndef VSC2DDS_DECODE_DECODE_PNG_H_
#define VSC2DDS_DECODE_DECODE_PNG_H_

#include <cstddef>

#include "decode/own_decode.h"

// Decodes a PNG file of `size` bytes at `bytes` that passed checkPng, where
// it is 8-bit RGB or RGBA without a transparency chunk and not interlaced:
// `texels` gets its rows, top row first, 3 or 4 bytes a texel, and `view`
// sees them as DevIL's image of the file would be seen, with the same
// texels (libpng makes them with the calls DevIL's loader makes). `rows`,
// where given, is told of each row as it arrives (DecodedRows). Returns
// NotHere, before anything is decoded, for the other layouts; Failed, with
// `texels` empty, where libpng fails; throws std::bad_alloc when memory
// runs out. With `releaseAsRead`, `bytes` is a buffer of allocateMemory
// that is not read again once it returns, and the file's bytes are given
// back as they are read (ReleaseAsRead).
OwnDecode decodePng(const unsigned char* bytes, std::size_t size, UninitializedBytes& texels,
                    LevelView& view, DecodedRows* rows = nullptr, bool releaseAsRead = false);

#endif  // VSC2DDS_DECODE_DECODE_PNG_H_
