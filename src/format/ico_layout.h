// The layout of an ICO or CUR file: its directory, and the entry the tool reads with the fields of its image, a DIB with its AND mask or a PNG file; the ICO and CUR check: the directory, every entry's image header within the file, and the chosen image: a DIB whose rows and mask fit it, or a PNG file that passes the PNG check.
#ifndef VSC2DDS_FORMAT_ICO_LAYOUT_H_
#define VSC2DDS_FORMAT_ICO_LAYOUT_H_

#include <cstddef>
#include <cstdint>

#include "format/byte_view.h"

const std::size_t ICO_DIRECTORY_SIZE = 6;
const std::size_t ICO_ENTRY_SIZE = 16;

struct IcoLayout {
  std::size_t at = 0;    // the chosen entry's image
  std::size_t size = 0;  // its bytes
  bool png = false;      // a whole PNG file, else a DIB
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  unsigned bits = 0;  // per texel of a DIB (1, 4, 8, 24 or 32); of a PNG, per sample times samples
  // Of a DIB: its palette of 4-byte entries (blue, green, red, unused), its
  // colour rows and its AND mask's rows (a set bit transparent), both
  // stored from the bottom, each padded to 4 bytes.
  std::size_t paletteAt = 0;
  std::uint32_t paletteEntries = 0;
  std::size_t colourAt = 0;
  std::size_t colourRowBytes = 0;
  std::size_t maskAt = 0;
  std::size_t maskRowBytes = 0;
  bool hasMask = false;  // a 32-bit DIB may leave its mask out
};

// Reads the directory of an ICO (type 1) or CUR (type 2) file and the
// header of every entry's image, and chooses the largest image, the
// deepest of those of that size, the first of those. False where the
// directory or an entry lies past the file, an entry holds neither a PNG
// file nor a DIB of BITMAPINFOHEADER or later with 1 plane, 1, 4, 8, 24 or
// 32 bits and no compression, or a DIB's palette, rows or mask do not fit
// its bytes.
bool readIcoLayout(const ByteView& view, IcoLayout& layout);

// Returns true for a well-formed ICO or CUR file, with what its check read
// (checkImage applies it).
bool checkIco(const unsigned char* bytes, std::size_t size, IcoLayout& layout);

#endif  // VSC2DDS_FORMAT_ICO_LAYOUT_H_
