// Test helper: BMP files of every header, depth and compression the tool reads, written by hand.
#ifndef VSC2DDS_TESTS_BMP_WRITER_H_
#define VSC2DDS_TESTS_BMP_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "format/masks.h"

// Returns a `width` x `height` BMP file with an info header of `infoSize`
// bytes (12 for OS/2's, 40, or the longer 52, 56, 108 and 124), `bits` a
// texel, `compression` (0 none, 1 RLE8, 2 RLE4, 3 bit fields), rows from
// the top where `topDown`, the palette's entries (0xRRGGBB; 3 bytes each
// behind OS/2's header, else 4), the masks of bit fields (in the header
// from 52 bytes on, after a 40-byte one) and the texel data as stored.
std::string bmpFile(unsigned width, unsigned height, unsigned infoSize, unsigned bits,
                    unsigned compression, bool topDown, const std::vector<std::uint32_t>& palette,
                    const TexelMasks& masks, const std::string& data);

#endif  // VSC2DDS_TESTS_BMP_WRITER_H_
