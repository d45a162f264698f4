// DXT block compression of one texture level with the encoders of stb_dxt and libsquish.
#ifndef VSC2DDS_BC_DXT_BLOCKS_H_
#define VSC2DDS_BC_DXT_BLOCKS_H_

#include <cstddef>
#include <vector>

#include "image/level_view.h"
#include "image/rgba_image.h"

enum class DxtFormat { Dxt1, Dxt3, Dxt5 };

// The block formats a file may hold: the three the tool writes, and BC4
// (one channel, ATI1) and BC5 (two, ATI2), the usual height and normal maps.
enum class BlockFormat { Dxt1, Dxt3, Dxt5, Bc4, Bc5 };

// Returns the block format that holds `format`'s blocks.
BlockFormat blockFormatOf(DxtFormat format);

// Returns the bytes of one block of `format`: 8 for DXT1 and BC4, 16 for
// DXT3, DXT5 and BC5.
std::size_t blockBytesOf(BlockFormat format);

// The blocks a file stored for the top level of each face, in `format`:
// where the format the texture is encoded in can hold their texels as they
// are, the encoder keeps them.
struct StoredBlocks {
  BlockFormat format = BlockFormat::Dxt1;
  std::vector<std::vector<unsigned char>> faces;
};

// Returns the number of bytes the blocks of a `width` x `height` level take:
// one 8-byte (DXT1) or 16-byte block per 4x4 texels, partial blocks counted
// whole.
std::size_t dxtLevelSize(unsigned width, unsigned height, DxtFormat format);

// Compresses `level` into dxtLevelSize bytes at `blocks`, block rows from the
// top, each row from the left. At DXT1 every texel with alpha below 128
// decodes fully transparent and every other texel opaque; DXT3 and DXT5
// colour blocks use the four-colour mode only. Texels that a partial block
// covers outside the level do not count. With `alphaTest`, for a cut-out,
// every texel also decodes on the side of alpha 128 that it lies on (DXT1
// and DXT3 keep it anyway; DXT5 blocks that would not are made again).
void compressDxtLevel(const RgbaImage& level, DxtFormat format, unsigned char* blocks,
                      bool alphaTest = false);

// Does the same for block rows `firstRow` to `endRow` - 1 of a level seen in
// place, whatever its layout and row order, into the bytes of those rows at
// `blocks`: rows compressed in bands come out as compressDxtLevel makes them.
void compressDxtBlockRows(const LevelView& level, unsigned firstRow, unsigned endRow,
                          DxtFormat format, unsigned char* blocks, bool alphaTest = false);

// Does the same, keeping what `stored` (the stored blocks of those rows, in
// `storedFormat`) can give: a block of the same format whole, and the
// colour half of a DXT3 or DXT5 block, or of a four-colour DXT1 block, in
// DXT3 and DXT5 (and of a four-colour DXT3 or DXT5 colour half in DXT1
// where every texel is opaque). The texels of a kept block decode exactly
// as the stored one did; every other block is compressed as before.
void compressDxtBlockRowsKeeping(const LevelView& level, unsigned firstRow, unsigned endRow,
                                 DxtFormat format, unsigned char* blocks, bool alphaTest,
                                 const unsigned char* stored, BlockFormat storedFormat);

// Returns true when a texture of the top levels `tops` is drawn with an
// alpha test at `format`: always at DXT1, whose alpha is one bit, and at
// DXT3 and DXT5 where every texel of every top level has alpha 0 or 255.
bool isCutOut(const std::vector<LevelView>& tops, DxtFormat format);

#endif  // VSC2DDS_BC_DXT_BLOCKS_H_
