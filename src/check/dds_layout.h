// The layout of a well-formed DDS file: its faces, levels and the bytes they take.
#ifndef VSC2DDS_CHECK_DDS_LAYOUT_H_
#define VSC2DDS_CHECK_DDS_LAYOUT_H_

#include <cstddef>
#include <cstdint>

#include "check/masks.h"

// What a well-formed DDS file holds: `faces` (1, or 6 for a cube map), each
// a chain of `levels` taking `chainBytes`, the top level `topBytes` of them.
struct DdsLayout {
  unsigned width = 0;   // of the top level
  unsigned height = 0;
  std::uint64_t faces = 1;
  std::uint64_t levels = 1;
  std::uint64_t topBytes = 0;
  std::uint64_t chainBytes = 0;
  std::uint64_t texelBytes = 0;  // of an uncompressed format, 0 for blocks
  TexelMasks masks;              // of an uncompressed format
};

// Reads the layout of a DDS file; returns false where ddsIsWellFormed does.
bool readDdsLayout(const unsigned char* bytes, std::size_t size, DdsLayout& layout);

#endif  // VSC2DDS_CHECK_DDS_LAYOUT_H_
