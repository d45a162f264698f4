// The Radiance HDR (RGBE) header, its resolution line, and the scanlines that follow: flat and run-length; the Radiance HDR check: the header, the resolution line, both sides, and every scanline within the file, its runs filling it exactly.
#include "format/hdr_header.h"

#include <cstring>
#include <string>

#include "format/byte_view.h"
#include "format/texture_side.h"

namespace {

// A line without its end; false where no '\n' ends it within the file or
// it is longer than any header line need be.
bool readLine(const ByteView& view, std::size_t& at, std::string& line) {
  line.clear();
  while (at < view.size && view.bytes[at] != '\n') {
    // Stops a file with no line ends from being copied whole into the string.
    if (line.size() >= 4096) return false;
    line += static_cast<char>(view.bytes[at++]);
  }
  if (at >= view.size) return false;
  ++at;
  return true;
}

// Moves `text` past the digits and leaves what follows to the caller. The text must end in a NUL:
// the tests run left to right and stop there.
bool readSide(const char*& text, char axis, char& sign, std::uint64_t& side) {
  if ((text[0] != '-' && text[0] != '+') || text[1] != axis || text[2] != ' ') return false;
  sign = text[0];
  text += 3;
  if (*text < '0' || *text > '9') return false;
  side = 0;
  while (*text >= '0' && *text <= '9') {
    side = side * 10 + (*text++ - '0');
    // Tested after each digit, so `side` is at most 2^30 before the next multiplication and cannot
    // overflow. A side of 0 passes.
    if (side > (1u << 30)) return false;
  }
  return true;
}

// Scanlines of new run-length coding start with these two bytes, then the
// width's high and low byte; they hold widths of 8 to 32767.
const unsigned char NEW_RLE = 2;
const std::uint64_t NEW_RLE_MIN_WIDTH = 8, NEW_RLE_MAX_WIDTH = 0x7FFF;

// The file holds the components one after another, each for the whole scanline; the output
// interleaves them, hence the step of 4. On failure `at` and part of `rgbe` may already have
// changed.
bool decodeNewRle(const ByteView& view, std::size_t& at, std::uint64_t width,
                  unsigned char* rgbe) {
  for (unsigned component = 0; component < 4; ++component) {
    std::uint64_t filled = 0;
    while (filled < width) {
      // A count and at least one byte after it, which covers the value a run reads below.
      if (!view.has(at, 2)) return false;
      unsigned count = view.bytes[at++];
      // 128 is still a literal, of 128 bytes; 129 is a run of 1 and 255 a run of 127.
      const bool run = count > 128;
      if (run) count -= 128;
      // A count of 0 would fill nothing, and one above the texels left would write past the row.
      if (count == 0 || count > width - filled) return false;
      if (run) {
        const unsigned char value = view.bytes[at++];
        if (rgbe != nullptr) {
          for (unsigned i = 0; i < count; ++i) rgbe[4 * (filled + i) + component] = value;
        }
      } else {
        if (!view.has(at, count)) return false;
        if (rgbe != nullptr) {
          for (unsigned i = 0; i < count; ++i) rgbe[4 * (filled + i) + component] = view.bytes[at + i];
        }
        at += count;
      }
      filled += count;
    }
  }
  return true;
}

bool decodeFlat(const ByteView& view, std::size_t& at, std::uint64_t width, unsigned char* rgbe) {
  if (!view.has(at, 4 * width)) return false;
  if (rgbe != nullptr) std::memcpy(rgbe, view.bytes + at, 4 * width);
  at += 4 * width;
  return true;
}

}  // namespace

bool readHdrHeader(const ByteView& view, HdrHeader& header) {
  header = HdrHeader();
  std::size_t at = 0;
  std::string line;
  if (!readLine(view, at, line) || line.compare(0, 2, "#?") != 0) return false;
  for (;;) {
    if (!readLine(view, at, line)) return false;
    if (line.empty()) break;
    if (line.compare(0, 7, "FORMAT=") == 0 && line != "FORMAT=32-bit_rle_rgbe") return false;
  }
  if (!readLine(view, at, line)) return false;
  const char* text = line.c_str();
  char ySign = 0, xSign = 0;
  // The order matters, as each step moves `text` on: "-Y 512 +X 768" gives height 512, then width
  // 768, and must end there.
  if (!readSide(text, 'Y', ySign, header.height) || *text++ != ' ' ||
      !readSide(text, 'X', xSign, header.width) || *text != '\0' || xSign != '+') {
    return false;
  }
  header.bottomFirst = ySign == '+';
  header.scanlinesAt = at;
  return true;
}

bool decodeHdrScanline(const ByteView& view, std::size_t& at, std::uint64_t width,
                       unsigned char* rgbe) {
  // A third byte of 0x80 or more means a flat texel that happens to begin 2, 2: normalised RGBE
  // has its largest component at 128 or above. With width 768 the four bytes are 2, 2, 3, 0.
  if (width >= NEW_RLE_MIN_WIDTH && width <= NEW_RLE_MAX_WIDTH && view.has(at, 4) &&
      view.bytes[at] == NEW_RLE && view.bytes[at + 1] == NEW_RLE && view.bytes[at + 2] < 0x80) {
    if ((std::uint64_t(view.bytes[at + 2]) << 8 | view.bytes[at + 3]) != width) return false;
    at += 4;
    return decodeNewRle(view, at, width, rgbe);
  }
  return decodeFlat(view, at, width, rgbe);
}

bool checkHdr(const unsigned char* bytes, std::size_t size, HdrHeader& header) {
  const ByteView view{bytes, size};
  if (!readHdrHeader(view, header) || !sidesFit(header.width, header.height)) return false;
  std::size_t at = header.scanlinesAt;
  for (std::uint64_t y = 0; y < header.height; ++y) {
    if (!decodeHdrScanline(view, at, header.width, nullptr)) return false;
  }
  return true;
}
