// DDS files written by the tool itself: the header DevIL writes, then the blocks of every level of every face.
#ifndef VSC2DDS_DDS_DDS_FILE_H_
#define VSC2DDS_DDS_DDS_FILE_H_

#include <vector>

#include "texture/dxt_blocks.h"
#include "texture/rgba_image.h"

// Returns the dds::FILE_HEADER_SIZE header bytes of a `width` x `height` texture of `levels`
// levels per face in `format`: those DevIL writes for such an image, with the
// cube-map caps added when `cube` is true.
std::vector<unsigned char> ddsHeader(unsigned width, unsigned height,
                                     unsigned levels, DxtFormat format, bool cube);

// Encodes a texture of one face, or of six faces as a cube map (in the order
// +X, -X, +Y, -Y, +Z, -Z), as the bytes of a DDS file in `dds`: the header,
// then for each face its levels from the top, each compressed by
// compressDxtLevel (with `alphaTest` for a cut-out). Every face must hold
// the same chain of sizes. Returns false when the faces do not fit that
// shape or memory runs out.
bool encodeDds(const std::vector<MipChain>& faces, DxtFormat format,
               std::vector<unsigned char>& dds, bool alphaTest = false);

#endif  // VSC2DDS_DDS_DDS_FILE_H_
