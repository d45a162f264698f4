// Test helper: whole levels compressed and decoded in one call, as the tool's bands make and read them.
#ifndef VSC2DDS_TESTS_DXT_LEVELS_H_
#define VSC2DDS_TESTS_DXT_LEVELS_H_

#include <array>
#include <vector>

#include "format/block_format.h"
#include "image/rgba_image.h"

// Compresses every block row of `level` into dxtLevelSize bytes at `blocks`
// (compressDxtBlockRows of all its rows).
void compressDxtLevel(const RgbaImage& level, DxtFormat format, unsigned char* blocks,
                      bool alphaTest = false);

// Decodes the blocks of a `width` x `height` level of `format` into `level`
// (decompressBlocks).
void decompressDxtLevel(const unsigned char* blocks, unsigned width, unsigned height,
                        DxtFormat format, RgbaImage& level);

// Sixteen RGBA texels of one block, in rows from the top.
using BlockTexels = std::array<unsigned char, 64>;

// The whole 4x4 blocks of a `width` x `height` level of RGBA texels (rows
// from the top), every `step`-th counted from the top left, each made
// opaque: the blocks a colour encoder is given.
std::vector<BlockTexels> opaqueBlocksOf(const unsigned char* texels, unsigned width,
                                        unsigned height, unsigned step = 1);

// The summed squared error over R, G and B of the 8-byte colour block
// `block` against `texels` as libsquish decodes it: as a DXT1 block, or
// with `dxt5` as the colour half of a DXT5 block (four colours always).
// Where `opaque` is given, it says whether every texel decoded opaque.
double colourBlockError(const BlockTexels& texels, const unsigned char block[8], bool dxt5,
                        bool* opaque = nullptr);

#endif  // VSC2DDS_TESTS_DXT_LEVELS_H_
