// PSD files decoded by the tool: the merged image stored after the layers, grey, indexed, RGB or CMYK, with its alpha.
#ifndef VSC2DDS_DECODE_DECODE_PSD_H_
#define VSC2DDS_DECODE_DECODE_PSD_H_

#include <cstddef>

#include "decode/own_decode.h"
#include "format/psd_layout.h"

// Decodes the merged image of the PSD file at `bytes`, whose layout
// `layout` passed checkPsd, into `texels` with the top row first, and sets
// `view` on them (decodeRowsInto): grey or RGB, RGB where there is no
// alpha, 16-bit samples rounded to 8, and the first extra channel as alpha.
// Where that channel is the merged image's transparency (the layer count is
// negative), Photoshop has blended the colour with white, which is taken
// out again (unless some colour is darker than such a blend can be: then
// it was stored as it is). `rows`, where given, is told of every row at the
// end (the file stores a channel's plane at a time). With `releaseAsRead`,
// `bytes` is a buffer of allocateMemory that is not read after the decode,
// and the decode gives back the rows it has read as it goes
// (ReleaseAsRead). Returns Decoded; throws std::bad_alloc when memory runs
// out.
OwnDecode decodePsd(const unsigned char* bytes, const PsdLayout& layout, UninitializedBytes& texels,
                    LevelView& view, DecodedRows* rows = nullptr, bool releaseAsRead = false);

#endif  // VSC2DDS_DECODE_DECODE_PSD_H_
