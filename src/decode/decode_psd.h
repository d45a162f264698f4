// PSD files decoded by the tool: the merged image stored after the layers, grey or RGB, with its alpha.
#ifndef VSC2DDS_DECODE_DECODE_PSD_H_
#define VSC2DDS_DECODE_DECODE_PSD_H_

#include <cstddef>

#include "image/rgba_image.h"

// Puts into `image` the merged image of the well-formed PSD file of `size`
// bytes at `bytes` (psdIsWellFormed) as 8-bit RGBA with the top row first:
// grey or RGB, 16-bit samples rounded to 8, and the first extra channel as
// alpha. Where that channel is the merged image's transparency (the layer
// count is negative), Photoshop has blended the colour with white, which is
// taken out again (unless some colour is darker than such a blend can be:
// then it was stored as it is). Returns false, with `image` empty, when the file is not
// well-formed; throws std::bad_alloc when memory runs out.
bool decodePsd(const unsigned char* bytes, std::size_t size, RgbaImage& image);

#endif  // VSC2DDS_DECODE_DECODE_PSD_H_
