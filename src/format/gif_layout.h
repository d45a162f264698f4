// The layout of a GIF file up to its first image: the logical screen, colour tables, extensions and the first frame's place.
#ifndef VSC2DDS_FORMAT_GIF_LAYOUT_H_
#define VSC2DDS_FORMAT_GIF_LAYOUT_H_

#include <cstddef>
#include <cstdint>

#include "format/byte_view.h"

struct GifLayout {
  std::uint32_t screenWidth = 0;
  std::uint32_t screenHeight = 0;
  std::size_t globalTableAt = 0;      // 0 where the screen has no colour table
  std::uint32_t backgroundIndex = 0;  // into the screen's table
  std::uint32_t left = 0;             // the first frame, within the screen
  std::uint32_t top = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t lzwAt = 0;              // the frame's minimum code size, then its data
};

// Reads the signature (GIF87a or GIF89a) and logical screen and walks the
// colour tables and extensions to the first image. False where a field or
// sub-block is cut off, a side of the screen is 0 or above
// MAX_TEXTURE_SIDE, the file ends (or holds something else) before an
// image, the frame is empty or leaves the screen, or it has no colour table
// of its own or the screen's.
bool readGifLayout(const ByteView& view, GifLayout& layout);

// Moves `at` past a chain of data sub-blocks and its empty terminator.
// False where a sub-block is cut off.
bool skipGifSubBlocks(const ByteView& view, std::size_t& at);

#endif  // VSC2DDS_FORMAT_GIF_LAYOUT_H_
