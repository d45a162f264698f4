// TGA files decoded by the tool: every kind, depth, origin and RLE packet.
#ifndef VSC2DDS_DECODE_DECODE_TGA_H_
#define VSC2DDS_DECODE_DECODE_TGA_H_

#include <cstddef>

#include "decode/own_decode.h"
#include "format/tga_header.h"

// Decodes the texels of the TGA file of `size` bytes at `bytes`, whose
// header `header` passed checkTga, into `texels` with the top row first,
// whichever corner the file starts at, and sets `view` on them
// (decodeRowsInto): RGBA where a texel can hold alpha, else RGB. True
// colour at 15, 16, 24 and 32 bits, grey at 8 bits and with alpha at 16,
// indices into a map of 15-, 24- or 32-bit entries, raw or run-length
// encoded, a row of packets expanded at a time. 15- and 16-bit channels are
// widened by widenTexels; a 16-bit texel's top bit is alpha where the header
// gives the texels an alpha bit and some texel sets it (a file that claims
// alpha and sets it nowhere is opaque, as its texels would otherwise all
// vanish); 32-bit alpha is taken as stored. `rows`, where given, is told of
// each row as it arrives where the file starts at the top, of them all at
// the end where it starts at the bottom. Throws std::bad_alloc when memory
// runs out. With `releaseAsRead`, `bytes` is a buffer of allocateMemory
// that is not read after the decode, and the decode gives back what it has
// read as it goes (ReleaseAsRead).
OwnDecode decodeTga(const unsigned char* bytes, std::size_t size, const TgaHeader& header,
                    UninitializedBytes& texels, LevelView& view, DecodedRows* rows = nullptr,
                    bool releaseAsRead = false);

#endif  // VSC2DDS_DECODE_DECODE_TGA_H_
