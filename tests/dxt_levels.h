// Test helper: whole levels compressed and decoded in one call, as the tool's bands make and read them.
#ifndef VSC2DDS_TESTS_DXT_LEVELS_H_
#define VSC2DDS_TESTS_DXT_LEVELS_H_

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

#endif  // VSC2DDS_TESTS_DXT_LEVELS_H_
