// SGI images decoded by the tool: verbatim and run-length, 1 to 4 channels, 8 and 16 bits.
#ifndef VSC2DDS_DECODE_DECODE_SGI_H_
#define VSC2DDS_DECODE_DECODE_SGI_H_

#include <cstddef>

#include "format/sgi_header.h"
#include "image/rgba_image.h"

// Puts into `image` the texels of an SGI file of `size` bytes at `bytes`
// whose header `header` passed checkSgi, as 8-bit RGBA with the top row
// first (the file stores the bottom row first): one channel grey, two grey
// and alpha, three RGB, four RGBA; 16-bit samples rounded to 8 bits.
// With `releaseAsRead`, `bytes` is a buffer of allocateMemory that is not
// read after the decode, and the decode of a verbatim file gives back the
// rows it has read as it goes (ReleaseAsRead). Returns false, with `image`
// empty, where a row is not there after all; throws std::bad_alloc when
// memory runs out.
bool decodeSgi(const unsigned char* bytes, std::size_t size, const SgiHeader& header,
               RgbaImage& image, bool releaseAsRead = false);

#endif  // VSC2DDS_DECODE_DECODE_SGI_H_
