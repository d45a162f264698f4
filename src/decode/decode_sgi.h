// SGI images decoded by the tool: verbatim and run-length, 1 to 4 channels, 8 and 16 bits.
#ifndef VSC2DDS_DECODE_DECODE_SGI_H_
#define VSC2DDS_DECODE_DECODE_SGI_H_

#include <cstddef>

#include "decode/own_decode.h"
#include "format/sgi_header.h"

// Decodes the texels of an SGI file of `size` bytes at `bytes` whose
// header `header` passed checkSgi into `texels` with the top row first (the
// file stores the bottom row first), and sets `view` on them
// (decodeRowsInto): one channel grey, two grey and alpha, three RGB, four
// RGBA, RGB where there is no alpha; 16-bit samples rounded to 8 bits.
// `rows`, where given, is told of every row at the end. With
// `releaseAsRead`, `bytes` is a buffer of allocateMemory that is not read
// after the decode, and the decode of a verbatim file gives back the rows
// it has read as it goes (ReleaseAsRead). Returns Failed, with `texels`
// empty, where a row is not there after all; throws std::bad_alloc when
// memory runs out.
OwnDecode decodeSgi(const unsigned char* bytes, std::size_t size, const SgiHeader& header,
                    UninitializedBytes& texels, LevelView& view, DecodedRows* rows = nullptr,
                    bool releaseAsRead = false);

#endif  // VSC2DDS_DECODE_DECODE_SGI_H_
