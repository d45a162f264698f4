// Test helper: whole levels compressed and decoded in one call, as the tool's bands make and read them.
#include "dxt_levels.h"

#include "bc/dxt_blocks.h"
#include "bc/dxt_decode.h"

void compressDxtLevel(const RgbaImage& level, DxtFormat format, unsigned char* blocks,
                      bool alphaTest) {
  compressDxtBlockRows(viewOf(level), 0, blocksAcross(level.height), format, blocks, alphaTest);
}

void decompressDxtLevel(const unsigned char* blocks, unsigned width, unsigned height,
                        DxtFormat format, RgbaImage& level) {
  decompressBlocks(blocks, width, height, blockFormatOf(format), level);
}
