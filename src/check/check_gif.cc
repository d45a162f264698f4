// The GIF check: the blocks up to the first image (readGifLayout), and an LZW stream that codes every texel of its frame.
#include <cstdint>

#include "check/image_check.h"
#include "format/byte_view.h"
#include "format/gif_layout.h"

namespace {

const unsigned MOST_CODE_BITS = 12;
// The most texels one byte of LZW data can code: a 12-bit code stands for
// a string of at most 4096 texels.
const std::uint64_t MOST_TEXELS_A_BYTE = 4096;

// Reads codes of a growing width from the bytes of a sub-block chain, the
// low bits first.
struct CodeReader {
  const ByteView& view;
  std::size_t at;       // the next byte
  std::size_t left = 0; // of the current sub-block
  std::uint32_t bits = 0;
  unsigned count = 0;
  bool ended = false;   // the chain's terminator was reached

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

// Walks the LZW stream at `at` (its minimum code size, then its sub-blocks)
// counting the texels it codes without decoding them. True where it opens
// with a clear code as stb_image requires, every code names an entry of the
// table so far, and it codes at least `texels` before it ends; `lzwBytes`
// gets the bytes the stream takes.
bool lzwFillsFrame(const ByteView& view, std::size_t at, std::uint64_t texels,
                   std::uint64_t& lzwBytes) {
  std::uint32_t minimum = 0;
  if (!view.u8(at, minimum) || minimum < 2 || minimum > 8) return false;
  const std::uint32_t clear = 1u << minimum, end = clear + 1;
  static_assert(MOST_CODE_BITS == 12, "the table holds 4096 entries");
  std::uint16_t lengths[4096];
  for (std::uint32_t i = 0; i < clear; ++i) lengths[i] = 1;
  CodeReader reader{view, at + 1};
  unsigned width = minimum + 1;
  std::uint32_t next = clear + 2, code = 0;
  std::int64_t previous = -1;
  std::uint64_t coded = 0;
  bool first = true;
  while (coded < texels && reader.read(width, code)) {
    if (code == clear) {
      width = minimum + 1;
      next = clear + 2;
      previous = -1;
      first = false;
      continue;
    }
    if (first || code == end || code > next || (code == next && previous < 0)) return false;
    if (previous >= 0 && next < 4096) {
      // The new entry is the previous string and one more texel.
      lengths[next] = static_cast<std::uint16_t>(lengths[previous] + 1);
      ++next;
      if (next == (1u << width) && width < MOST_CODE_BITS) ++width;
    }
    coded += lengths[code];
    previous = code;
  }
  if (coded < texels) return false;
  // The rest of the stream (an end code, padding) up to its terminator.
  std::size_t after = reader.at + reader.left;
  if (!reader.ended && !skipGifSubBlocks(view, after)) return false;
  lzwBytes = after - at;
  return true;
}

}  // namespace

bool gifIsWellFormed(const unsigned char* bytes, std::size_t size) {
  const ByteView view{bytes, size};
  GifLayout layout;
  std::uint64_t lzwBytes = 0;
  if (!readGifLayout(view, layout) ||
      !lzwFillsFrame(view, layout.lzwAt, std::uint64_t(layout.width) * layout.height, lzwBytes)) {
    return false;
  }
  // The whole screen is decoded: no more of it than the stream could code.
  return std::uint64_t(layout.screenWidth) * layout.screenHeight <= lzwBytes * MOST_TEXELS_A_BYTE;
}
