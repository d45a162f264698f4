// The largest texture side the tool reads or writes.
#ifndef VSC2DDS_FORMAT_TEXTURE_SIDE_H_
#define VSC2DDS_FORMAT_TEXTURE_SIDE_H_

#include <cstdint>

// The largest side of a texture that Direct3D 11 and 12 hardware samples.
const unsigned MAX_TEXTURE_SIDE = 16384;

// Returns true when a texture of `width` x `height` texels can be read and
// written: both sides from 1 to MAX_TEXTURE_SIDE.
inline bool sidesFit(std::uint64_t width, std::uint64_t height) {
  return width >= 1 && height >= 1 && width <= MAX_TEXTURE_SIDE && height <= MAX_TEXTURE_SIDE;
}

#endif  // VSC2DDS_FORMAT_TEXTURE_SIDE_H_
