// DDS files decoded by the tool: the top level of every face, blocks and uncompressed texels alike.
#ifndef VSC2DDS_DECODE_DECODE_DDS_H_
#define VSC2DDS_DECODE_DECODE_DDS_H_

#include <cstddef>
#include <vector>

#include "decode/file_buffer.h"
#include "decode/own_decode.h"
#include "format/block_format.h"
#include "format/dds_layout.h"
#include "image/decoded_rows.h"
#include "image/level_view.h"
#include "image/rgba_image.h"

// Puts into `faces` the top level of every face of the DDS file at `bytes`,
// whose layout `layout` passed checkDds, one face or the six of a cube map in the order
// +X, -X, +Y, -Y, +Z, -Z, as 8-bit RGBA with the top row first: blocks of
// DXT1, DXT3, DXT5, BC4 and BC5 decoded exactly (decompressBlocks), uncompressed texels widened from
// their masks (widenTexels) with rows the pitch apart, and two channels of
// X and Y given blue as BC5's are. Levels below the top
// are not read. Where the file holds blocks and `stored` is given, their
// top levels go there too, for the encoder to keep. With `releaseAsRead`,
// `bytes` is a buffer of allocateMemory that is not read after the decode,
// and the decode gives back what it has read as it goes (ReleaseAsRead).
// Where `file` is given, `bytes` is its buffer, read on (readTo) as the
// decode reaches it. Returns false, with `faces` empty, where the file
// ends before its texels or its read fails; throws std::bad_alloc when
// memory runs out.
bool decodeDds(const unsigned char* bytes, const DdsLayout& layout, std::vector<RgbaImage>& faces,
               StoredBlocks* stored = nullptr, bool releaseAsRead = false,
               FileBuffer* file = nullptr);

// Returns true for the layouts decodeDdsRows decodes: one face of
// uncompressed texels.
bool ddsDecodesRowByRow(const DdsLayout& layout);

// Decodes such a file as decodeDds does, a row at a time into `texels` as
// 8-bit RGBA that `view` then sees (decodeRowsInto), telling `rows` (where
// given) of each row as it is decoded; `releaseAsRead` and `file` as for
// decodeDds. Returns Decoded, or Failed where the file ends before its
// texels or its read fails.
OwnDecode decodeDdsRows(const unsigned char* bytes, const DdsLayout& layout,
                        UninitializedBytes& texels, LevelView& view, DecodedRows* rows = nullptr,
                        bool releaseAsRead = false, FileBuffer* file = nullptr);

#endif  // VSC2DDS_DECODE_DECODE_DDS_H_
