// PSD files decoded by the tool: the merged image stored after the layers, grey, indexed, RGB or CMYK, with its alpha.
#ifndef VSC2DDS_DECODE_DECODE_PSD_H_
#define VSC2DDS_DECODE_DECODE_PSD_H_

#include <cstddef>

#include "format/psd_layout.h"
#include "image/rgba_image.h"

// Puts into `image` the merged image of the PSD file at `bytes`, whose
// layout `layout` passed checkPsd, as 8-bit RGBA with the top row first:
// grey or RGB, 16-bit samples rounded to 8, and the first extra channel as
// alpha. Where that channel is the merged image's transparency (the layer
// count is negative), Photoshop has blended the colour with white, which is
// taken out again (unless some colour is darker than such a blend can be:
// then it was stored as it is). With `releaseAsRead`, `bytes` is a buffer
// of allocateMemory that is not read after the decode, and the decode gives
// back the rows it has read as it goes (ReleaseAsRead). Returns true;
// throws std::bad_alloc when memory runs out.
bool decodePsd(const unsigned char* bytes, const PsdLayout& layout, RgbaImage& image,
               bool releaseAsRead = false);

#endif  // VSC2DDS_DECODE_DECODE_PSD_H_
