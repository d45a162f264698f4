// OpenEXR files decoded through the OpenEXR library a band of rows at a time: linear light, premultiplied by alpha, shown as an image viewer shows it.
#ifndef VSC2DDS_DECODE_DECODE_EXR_H_
#define VSC2DDS_DECODE_DECODE_EXR_H_

#include <cstddef>

#include "decode/own_decode.h"
#include "format/exr_layout.h"

// Decodes the first part of an OpenEXR file of `size` bytes at `bytes`
// whose layout `layout` passed checkExr (level 0 where it has levels):
// `texels` gets its rows, top row first, as 8-bit RGBA, and `view` sees
// them. The texels are the layout's channels (grey in all three colours,
// opaque without A; luminance and chroma made RGB by the library), the
// colour divided by alpha, as the format stores it premultiplied, then
// encoded to sRGB with light above 1.0 clamped; alpha clamped to 0..1.
// `rows`, where given, is told of each band of rows as it arrives
// (DecodedRows). Returns Failed, with `texels` empty, where the library
// throws on the file; throws std::bad_alloc when memory runs out. With
// `releaseAsRead`, `bytes` is a buffer of allocateMemory that is not read
// again once it returns, and where the check found the chunks in the order
// of their rows the file's bytes are given back as they are read
// (ReleaseAsRead). With `threads` above 1 the library decompresses the
// chunks of each band on that many threads (its pool, started by the first
// such call for the process); the texels are the same on any count.
OwnDecode decodeExr(const unsigned char* bytes, std::size_t size, const ExrLayout& layout,
                    UninitializedBytes& texels, LevelView& view, DecodedRows* rows = nullptr,
                    bool releaseAsRead = false, unsigned threads = 1);

#endif  // VSC2DDS_DECODE_DECODE_EXR_H_
