// The layout of a GIF file up to its first image (the logical screen, colour tables, extensions and the first frame's place), and the LZW decode of that frame; the GIF check: the blocks up to the first image (readGifLayout), and an LZW stream that codes every texel of its frame with an index of its colour table.
#include "format/gif_layout.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/texture_side.h"

namespace {

const std::size_t SCREEN_SIZE = 13;  // the signature and the logical screen
const std::uint32_t EXTENSION = 0x21, IMAGE = 0x2C;
const std::uint32_t GRAPHIC_CONTROL = 0xF9;  // an extension's label
const std::uint32_t TABLE_FLAG = 0x80, INTERLACED_FLAG = 0x40, TRANSPARENT_FLAG = 0x01;
const unsigned MOST_CODE_BITS = 12;
const std::uint32_t TABLE_SIZE = 1u << MOST_CODE_BITS;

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
  if (!sidesFit(layout.screenWidth, layout.screenHeight)) return false;
  layout.globalTableAt = (flags & TABLE_FLAG) != 0 ? SCREEN_SIZE : 0;
  layout.globalEntries = layout.globalTableAt != 0 ? 2u << (flags & 7) : 0;
  std::size_t at = SCREEN_SIZE + tableBytes(flags);
  if (!view.has(0, at)) return false;
  for (;;) {
    std::uint32_t tag = 0;
    if (!view.u8(at, tag)) return false;
    if (tag == EXTENSION) {
      // The graphic control block before the image says which index does
      // not show: its 4 bytes are flags, delay (2) and that index.
      std::uint32_t label = 0, length = 0, flags = 0, index = 0;
      if (view.u8(at + 1, label) && label == GRAPHIC_CONTROL && view.u8(at + 2, length) &&
          length == 4 && view.u8(at + 3, flags) && view.u8(at + 6, index)) {
        layout.transparent = (flags & TRANSPARENT_FLAG) != 0 ? int(index) : -1;
      }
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
    layout.interlaced = (local & INTERLACED_FLAG) != 0;
    if ((local & TABLE_FLAG) != 0) {
      layout.tableAt = at + 10;
      layout.tableEntries = 2u << (local & 7);
    } else {
      layout.tableAt = layout.globalTableAt;
      layout.tableEntries = layout.globalEntries;
    }
    layout.lzwAt = at + 10 + tableBytes(local);
    return view.has(0, layout.lzwAt);
  }
}

namespace {

// Reads codes of a growing width from the bytes of a sub-block chain, the
// low bits first.
struct CodeReader {
  const ByteView& view;
  std::size_t at;        // the next byte
  std::size_t left = 0;  // of the current sub-block
  std::uint32_t bits = 0;
  unsigned count = 0;
  bool ended = false;    // the chain's terminator was reached

  // Reads a code of `width` bits; false where the data ends first.
  bool read(unsigned width, std::uint32_t& code) {
    while (count < width) {
      if (left == 0) {
        std::uint32_t length = 0;
        if (!view.u8(at, length) || !view.has(at + 1, length)) return false;
        ++at;
        if (length == 0) {
          ended = true;
          return false;
        }
        left = length;
      }
      bits |= std::uint32_t(view.bytes[at++]) << count;
      --left;
      count += 8;
    }
    code = bits & ((1u << width) - 1);
    bits >>= width;
    count -= width;
    return true;
  }
};

// The strings of an LZW table: each entry is an earlier entry (its prefix)
// and one more index.
struct StringTable {
  std::uint16_t prefix[TABLE_SIZE];
  unsigned char last[TABLE_SIZE];
  unsigned char first[TABLE_SIZE];
  std::uint16_t length[TABLE_SIZE];
};

// Hands the string of `code` to `sink`, at most `most` of its indices.
void emit(const StringTable& table, std::uint32_t code, std::uint64_t most, GifIndexSink& sink) {
  unsigned char indices[TABLE_SIZE];
  const std::size_t length = table.length[code];
  for (std::size_t i = length; i > 0; --i, code = table.prefix[code]) indices[i - 1] = table.last[code];
  sink.put(indices, length < most ? length : static_cast<std::size_t>(most));
}

}  // namespace

bool decodeGifLzw(const ByteView& view, std::size_t at, std::uint64_t texels,
                  std::uint32_t entries, GifIndexSink* sink, std::uint64_t& lzwBytes) {
  std::uint32_t minimum = 0;
  if (!view.u8(at, minimum) || minimum < 2 || minimum > 8) return false;
  const std::uint32_t clear = 1u << minimum, end = clear + 1;
  // About 22 KiB: on the heap, not the stack of whoever calls.
  std::unique_ptr<StringTable> table(new StringTable);
  for (std::uint32_t i = 0; i < clear; ++i) {
    table->prefix[i] = 0;
    table->last[i] = table->first[i] = static_cast<unsigned char>(i);
    table->length[i] = 1;
  }
  CodeReader reader{view, at + 1};
  unsigned width = minimum + 1;
  std::uint32_t next = clear + 2, code = 0;
  std::int64_t previous = -1;
  std::uint64_t coded = 0;
  bool first = true;  // a stream must open with a clear code, as stb_image and others require
  while (coded < texels && reader.read(width, code)) {
    if (code == clear) {
      width = minimum + 1;
      next = clear + 2;
      previous = -1;
      first = false;
      continue;
    }
    if (first || code == end || code > next || (code == next && previous < 0)) return false;
    // Every string is made of indices that came as codes of their own.
    if (code < clear && code >= entries) return false;
    if (previous >= 0 && next < TABLE_SIZE) {
      // The new entry is the previous string and the first index of this
      // one (of itself, where the code is the entry being made).
      const std::uint32_t from = static_cast<std::uint32_t>(previous);
      table->prefix[next] = static_cast<std::uint16_t>(from);
      table->first[next] = table->first[from];
      table->last[next] = code == next ? table->first[from] : table->first[code];
      table->length[next] = static_cast<std::uint16_t>(table->length[from] + 1);
      ++next;
      if (next == (1u << width) && width < MOST_CODE_BITS) ++width;
    }
    if (sink != nullptr) emit(*table, code, texels - coded, *sink);
    coded += table->length[code];
    previous = code;
  }
  if (coded < texels) return false;
  // The rest of the stream (an end code, padding) up to its terminator.
  std::size_t after = reader.at + reader.left;
  if (!reader.ended && !skipGifSubBlocks(view, after)) return false;
  lzwBytes = after - at;
  return true;
}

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
