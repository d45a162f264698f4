// The GIF check: the blocks up to the first image (readGifLayout), and an LZW stream that codes every texel of its frame with an index of its colour table.
#include <cstdint>

#include "check/image_check.h"
#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/gif_layout.h"

bool checkGif(const unsigned char* bytes, std::size_t size, GifLayout& layout) {
  const ByteView view{bytes, size};
  if (!readGifLayout(view, layout)) return false;
  std::uint64_t lzwBytes = 0;
  if (!decodeGifLzw(view, layout.lzwAt, std::uint64_t(layout.width) * layout.height,
                    layout.tableEntries, nullptr, lzwBytes)) {
    return false;
  }
  // The whole screen is decoded: no more of it than the stream could code.
  return declaredFits(std::uint64_t(layout.screenWidth) * layout.screenHeight, lzwBytes,
                      LZW_MOST_EXPANSION);
}
