// The PCX header: the fields that decide the layout, and the run-length code of its data; the PCX check: header fields and window, the RLE data for every plane of every row, and the palette at the end.
#ifndef VSC2DDS_FORMAT_PCX_HEADER_H_
#define VSC2DDS_FORMAT_PCX_HEADER_H_

#include <cstddef>
#include <cstdint>

#include "format/byte_view.h"

const std::size_t PCX_HEADER_SIZE = 128;
const std::size_t PCX_END_PALETTE_SIZE = 769;  // a 0x0C marker and 256 RGB entries
const std::uint32_t PCX_END_PALETTE_MARKER = 0x0C;
// A byte with both top bits set is a run: its low six bits count the
// copies of the byte after it.
const unsigned PCX_RUN_FLAGS = 0xC0;
const unsigned PCX_RUN_COUNT = 0x3F;

struct PcxHeader {
  std::uint32_t bits = 0;       // per texel of a plane
  std::uint32_t planes = 0;
  std::uint32_t lineBytes = 0;  // of one plane's line
  std::uint64_t width = 0;      // of the window
  std::uint64_t height = 0;

  // The bytes of a row: one line of every plane.
  std::uint64_t rowBytes() const { return std::uint64_t(planes) * lineBytes; }
};

// Reads the 128-byte header: manufacturer 0x0A, a version of 0, 2, 3, 4 or
// 5, run-length encoding, and a window whose corners are in order. False
// where the header is cut off or a field is another.
bool readPcxHeader(const ByteView& view, PcxHeader& header);

// Returns true for a well-formed PCX file, with what its check read
// (checkImage applies it).
bool checkPcx(const unsigned char* bytes, std::size_t size, PcxHeader& header);

#endif  // VSC2DDS_FORMAT_PCX_HEADER_H_
