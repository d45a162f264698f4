// One level of a texture in the tool's own memory: 8-bit RGBA texels, the top row first.
#ifndef VSC2DDS_IMAGE_RGBA_IMAGE_H_
#define VSC2DDS_IMAGE_RGBA_IMAGE_H_

#include <cstddef>
#include <vector>

struct RgbaImage {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> texels;  // width * height * 4 bytes, rows without padding
};

// A face of a texture: its top level, then each mipmap level below it.
using MipChain = std::vector<RgbaImage>;

#endif  // VSC2DDS_IMAGE_RGBA_IMAGE_H_
