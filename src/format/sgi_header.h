// The SGI image header (.rgb, .rgba, .bw, .sgi), its run-length tables, and the run-length code of its rows; the SGI check: the header, both sides, and every row's samples within the file: verbatim planes, or each run-length row inside the file and filling its row exactly.
#ifndef VSC2DDS_FORMAT_SGI_HEADER_H_
#define VSC2DDS_FORMAT_SGI_HEADER_H_

#include <cstddef>
#include <cstdint>

#include "format/byte_view.h"

const std::size_t SGI_HEADER_SIZE = 512;
const std::uint32_t SGI_MAGIC = 474;

struct SgiHeader {
  bool rle = false;
  unsigned bytesPerSample = 0;  // 1 or 2 (big-endian)
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  unsigned channels = 0;        // 1 grey, 2 grey and alpha, 3 RGB, 4 RGB and alpha

  // Where row `y` (counted from the bottom) of channel `channel` is listed
  // in each run-length table, and where the tables lie.
  std::size_t rowIndex(std::uint64_t y, unsigned channel) const {
    return static_cast<std::size_t>(channel * height + y);
  }
  std::size_t startTableAt() const { return SGI_HEADER_SIZE; }
  std::size_t lengthTableAt() const { return SGI_HEADER_SIZE + 4 * height * channels; }
};

// Reads the 512-byte header: magic 474, storage 0 (verbatim) or 1 (RLE),
// 1 or 2 bytes a sample, dimension 1 to 3 with 1 to 4 channels, and the
// normal colour map. False where the header is cut off or a field is another.
bool readSgiHeader(const ByteView& view, SgiHeader& header);

// Decodes the run-length row of `length` bytes at `at` of `view` into
// `width` samples at `samples` (nullptr only to check it): items of the
// sample size, each a count of 1 to 127 with its top bit set for that many
// samples copied, clear for the next sample repeated, 0 (or the row's
// last byte) to end. Returns
// false where the row runs past its bytes or fills other than exactly
// `width` samples.
bool decodeSgiRow(const ByteView& view, std::size_t at, std::size_t length,
                  unsigned bytesPerSample, std::uint64_t width, std::uint16_t* samples);

// Returns true for a well-formed SGI file, with what its check read
// (checkImage applies it).
bool checkSgi(const unsigned char* bytes, std::size_t size, SgiHeader& header);

#endif  // VSC2DDS_FORMAT_SGI_HEADER_H_
