// DXT block compression of one texture level: colour blocks and DXT5 alpha fitted here, DXT3 alpha with libsquish.
#ifndef VSC2DDS_BC_DXT_BLOCKS_H_
#define VSC2DDS_BC_DXT_BLOCKS_H_

#include <cstddef>
#include <vector>

#include "format/block_format.h"
#include "image/level_view.h"

// A block's four-colour half made before its format was known.
struct EarlyColourHalf {
  unsigned char bytes[8];
};

// The half of a block that has none: its first endpoint is the lesser,
// which no four-colour half has.
extern const EarlyColourHalf NO_EARLY_HALF;

// How block rows are compressed: their format, and what they may keep or
// start from.
struct BlockRowOptions {
  DxtFormat format = DxtFormat::Dxt1;
  bool alphaTest = false;                 // a cut-out's
  const unsigned char* stored = nullptr;  // the stored blocks of those rows
  BlockFormat storedFormat = BlockFormat::Dxt1;
  const EarlyColourHalf* early = nullptr;  // the early colour halves of those rows
};

// Compresses block rows `firstRow` to `endRow` - 1 of a level seen in
// place, in `options.format`, whatever its layout and row order, into the bytes of those rows at
// `blocks` (dxtLevelSize bytes for the whole level), each row from the left:
// rows compressed in bands come out as the whole level's would. At DXT1
// every texel with alpha below 128 decodes fully transparent and every other
// texel opaque; DXT3 and DXT5 colour blocks use the four-colour mode only.
// Texels that a partial block covers outside the level do not count. With
// `options.alphaTest`, for a cut-out, every texel also decodes on the side of alpha
// 128 that it lies on (DXT1 and DXT3 keep it anyway; DXT5 blocks that would
// not are made again).
//
// Where `options.stored` is given (the stored blocks of those rows, in
// `options.storedFormat`), it keeps what they can give: a block of the same format
// whole, and the colour half of a DXT3 or DXT5 block, or of a four-colour
// DXT1 block, in DXT3 and DXT5 (and of a four-colour DXT3 or DXT5 colour
// half in DXT1 where every texel is opaque). The texels of a kept block
// decode exactly as the stored one did; every other block is compressed as
// without them.
//
// Where `options.early` is given (the early colour halves of those rows, made by
// makeEarlyColourHalves of the same level), a block that has one starts
// from it: the bytes are those made without it.
void compressDxtBlockRows(const LevelView& level, unsigned firstRow, unsigned endRow,
                          unsigned char* blocks, const BlockRowOptions& options);

// Writes at `early`, one for each block of block rows `firstRow` to
// `endRow` - 1 of `level`, each row from the left, the four-colour half of
// every block whose texels are all opaque, and a half that no encoder makes
// for the others (NO_EARLY_HALF). Every format's colour half of such a block starts from
// its four-colour half, so these can be made before the format is known,
// while the level is still being decoded.
void makeEarlyColourHalves(const LevelView& level, unsigned firstRow, unsigned endRow,
                           EarlyColourHalf* early);

#endif  // VSC2DDS_BC_DXT_BLOCKS_H_
