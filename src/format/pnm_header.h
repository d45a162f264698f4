// The Netpbm headers (PBM, PGM, PPM in ASCII and raw, and PAM): the fields that decide the raster's layout; the Netpbm check: the header, both sides, and a raster the file's bytes can hold.
#ifndef VSC2DDS_FORMAT_PNM_HEADER_H_
#define VSC2DDS_FORMAT_PNM_HEADER_H_

#include <cstddef>
#include <cstdint>

#include "format/byte_view.h"

struct PnmHeader {
  unsigned kind = 0;        // the digit after 'P': 1 to 7
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  std::uint32_t maxval = 0;  // 1 for the bitmaps (P1, P4)
  unsigned channels = 0;     // 1 grey, 2 grey and alpha, 3 RGB, 4 RGB and alpha
  std::size_t rasterAt = 0;  // where the samples start

  // P1 and P4: a set bit is black, as in no other kind.
  bool inkIsSet() const { return kind == 1 || kind == 4; }
  bool ascii() const { return kind >= 1 && kind <= 3; }

  // The bytes of a raw row: bits packed into bytes for P4, else one sample
  // of one byte (maxval below 256) or two (big-endian) per channel.
  std::uint64_t rawRowBytes() const {
    if (kind == 4) return (width + 7) / 8;
    return width * channels * (maxval < 256 ? 1 : 2);
  }
};

// Reads the header of a Netpbm file: "P1" to "P6" and then width, height
// and (but for the bitmaps) maxval as decimal tokens between whitespace and
// '#' comments, the raster after one whitespace byte; or "P7" and its lines
// WIDTH, HEIGHT, DEPTH, MAXVAL and TUPLTYPE (BLACKANDWHITE, GRAYSCALE or RGB,
// each with or without _ALPHA, matching DEPTH; a missing one is taken from
// DEPTH) up to ENDHDR. False where the header is cut off, a token is not a
// number, maxval is not 1 to 65535 or a field is another.
bool readPnmHeader(const ByteView& view, PnmHeader& header);

// Returns true for a well-formed Netpbm file, with what its check read
// (checkImage applies it).
bool checkPnm(const unsigned char* bytes, std::size_t size, PnmHeader& header);

#endif  // VSC2DDS_FORMAT_PNM_HEADER_H_
