// The header of the DDS files the tool writes: the one DevIL writes for such a texture.
#ifndef VSC2DDS_ENCODE_DDS_HEADER_H_
#define VSC2DDS_ENCODE_DDS_HEADER_H_

#include <vector>

#include "format/block_format.h"

// Returns the dds::FILE_HEADER_SIZE header bytes of a `width` x `height` texture of `levels`
// levels per face in `format`: those DevIL writes for such an image, with the
// cube-map caps added when `cube` is true.
std::vector<unsigned char> ddsHeader(unsigned width, unsigned height,
                                     unsigned levels, DxtFormat format, bool cube);

#endif  // VSC2DDS_ENCODE_DDS_HEADER_H_
