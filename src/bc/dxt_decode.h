// DXT blocks decoded to texels exactly as graphics hardware decodes them.
#ifndef VSC2DDS_BC_DXT_DECODE_H_
#define VSC2DDS_BC_DXT_DECODE_H_

#include "bc/dxt_blocks.h"
#include "image/rgba_image.h"

// Puts into `level` the `width` x `height` texels that the blocks at
// `blocks` (dxtLevelSize of them, block rows from the top) hold in
// `format`: 5- and 6-bit endpoints widened by repeating their top bits, so
// that 6-bit 40 is 162 and every maximum 255, and the colours between them
// at a third and two thirds (a half in DXT1's three-colour blocks, whose
// fourth index is transparent black). DXT3 and DXT5 colour blocks always
// have four colours. Throws std::bad_alloc when memory runs out.
void decompressDxtLevel(const unsigned char* blocks, unsigned width, unsigned height,
                        DxtFormat format, RgbaImage& level);

#endif  // VSC2DDS_BC_DXT_DECODE_H_
