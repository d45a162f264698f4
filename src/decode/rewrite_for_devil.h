// BMP files rewritten before DevIL reads them, where DevIL would refuse them as they are.
#ifndef VSC2DDS_DECODE_REWRITE_FOR_DEVIL_H_
#define VSC2DDS_DECODE_REWRITE_FOR_DEVIL_H_

#include <cstddef>
#include <vector>

#include "format/bmp_header.h"

// Puts into `out` the BMP file DevIL is to read in place of the BMP file of
// `size` bytes at `bytes`, whose header `info` passed checkBmp, that
// decodeBmp leaves to it: the same texels behind the 40-byte
// header for V4 and V5 headers, and with a full palette for 4-bit texels
// (DevIL refuses either, a sound layout GIMP writes). Returns false, with
// `out` unspecified, when DevIL reads the file right as it is. Throws
// std::bad_alloc when memory runs out.
bool bmpForDevil(const unsigned char* bytes, std::size_t size, const BmpInfo& info,
                 std::vector<unsigned char>& out);

#endif  // VSC2DDS_DECODE_REWRITE_FOR_DEVIL_H_
