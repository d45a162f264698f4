// The layout of a GIF file up to its first image (the logical screen, colour tables, extensions and the first frame's place), and the LZW decode of that frame; the GIF check: the blocks up to the first image (readGifLayout), and an LZW stream that codes every texel of its frame with an index of its colour table.
#ifndef VSC2DDS_FORMAT_GIF_LAYOUT_H_
#define VSC2DDS_FORMAT_GIF_LAYOUT_H_

#include <cstddef>
#include <cstdint>

#include "format/byte_view.h"

struct GifLayout {
  std::uint32_t screenWidth = 0;
  std::uint32_t screenHeight = 0;
  std::size_t globalTableAt = 0;      // 0 where the screen has no colour table
  std::uint32_t globalEntries = 0;
  std::uint32_t backgroundIndex = 0;  // into the screen's table
  std::uint32_t left = 0;             // the first frame, within the screen
  std::uint32_t top = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t tableAt = 0;            // the frame's colour table: its own or the screen's
  std::uint32_t tableEntries = 0;
  bool interlaced = false;            // rows stored in four passes
  int transparent = -1;               // the index that does not show, or none
  std::size_t lzwAt = 0;              // the frame's minimum code size, then its data
};

// Receives a frame's palette indices in the order they are stored.
struct GifIndexSink {
  virtual ~GifIndexSink() = default;
  virtual void put(const unsigned char* indices, std::size_t count) = 0;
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

// Decodes the LZW stream at `at` (its minimum code size, then its
// sub-blocks) until it has coded `texels` indices, handing them to `sink`
// (where it is null, only counting what each code stands for). True where
// the stream opens with a clear code, every code names an entry of the
// table so far, every index is below `entries` (of the frame's colour
// table), it codes at least `texels` before it ends, and its sub-blocks
// end within the file; `lzwBytes` gets the bytes it takes. Indices past
// `texels` are not handed on.
bool decodeGifLzw(const ByteView& view, std::size_t at, std::uint64_t texels,
                  std::uint32_t entries, GifIndexSink* sink, std::uint64_t& lzwBytes);

// Returns true for a well-formed GIF file, with what its check read
// (checkImage applies it).
bool checkGif(const unsigned char* bytes, std::size_t size, GifLayout& layout);

#endif  // VSC2DDS_FORMAT_GIF_LAYOUT_H_
