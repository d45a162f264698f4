// The layout of a GIF file up to its first image: the logical screen, colour tables, extensions and the first frame's place.
#include "format/gif_layout.h"

#include <cstring>

#include "format/texture_side.h"

namespace {

const std::size_t SCREEN_SIZE = 13;  // the signature and the logical screen
const std::uint32_t EXTENSION = 0x21, IMAGE = 0x2C;
const std::uint32_t TABLE_FLAG = 0x80;

// The bytes of a colour table of 2 << (flags & 7) entries, if flagged.
std::size_t tableBytes(std::uint32_t flags) {
  return (flags & TABLE_FLAG) != 0 ? 3 * (std::size_t(2) << (flags & 7)) : 0;
}

}  // namespace

bool skipGifSubBlocks(const ByteView& view, std::size_t& at) {
  std::uint32_t length = 0;
  do {
    if (!view.u8(at, length) || !view.has(at + 1, length)) return false;
    at += 1 + length;
  } while (length != 0);
  return true;
}

bool readGifLayout(const ByteView& view, GifLayout& layout) {
  std::uint32_t flags = 0;
  if (!view.has(0, SCREEN_SIZE) ||
      (std::memcmp(view.bytes, "GIF87a", 6) != 0 && std::memcmp(view.bytes, "GIF89a", 6) != 0) ||
      !view.le16(6, layout.screenWidth) || !view.le16(8, layout.screenHeight) ||
      !view.u8(10, flags) || !view.u8(11, layout.backgroundIndex)) {
    return false;
  }
  if (layout.screenWidth == 0 || layout.screenHeight == 0 ||
      layout.screenWidth > MAX_TEXTURE_SIDE || layout.screenHeight > MAX_TEXTURE_SIDE) {
    return false;
  }
  layout.globalTableAt = (flags & TABLE_FLAG) != 0 ? SCREEN_SIZE : 0;
  std::size_t at = SCREEN_SIZE + tableBytes(flags);
  if (!view.has(0, at)) return false;
  for (;;) {
    std::uint32_t tag = 0;
    if (!view.u8(at, tag)) return false;
    if (tag == EXTENSION) {
      at += 2;  // the tag and the extension's label
      if (!skipGifSubBlocks(view, at)) return false;
      continue;
    }
    if (tag != IMAGE) return false;  // the trailer, or damage, before any image
    std::uint32_t local = 0;
    if (!view.le16(at + 1, layout.left) || !view.le16(at + 3, layout.top) ||
        !view.le16(at + 5, layout.width) || !view.le16(at + 7, layout.height) ||
        !view.u8(at + 9, local)) {
      return false;
    }
    if (layout.width == 0 || layout.height == 0 ||
        layout.left + layout.width > layout.screenWidth ||
        layout.top + layout.height > layout.screenHeight) {
      return false;
    }
    if ((local & TABLE_FLAG) == 0 && layout.globalTableAt == 0) return false;
    layout.lzwAt = at + 10 + tableBytes(local);
    return view.has(0, layout.lzwAt);
  }
}
