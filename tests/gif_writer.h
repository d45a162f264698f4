// Test helper: GIF files written byte by byte, their LZW streams coded without compression.
#ifndef VSC2DDS_TESTS_GIF_WRITER_H_
#define VSC2DDS_TESTS_GIF_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

struct GifFrame {
  unsigned left = 0, top = 0, width = 0, height = 0;
  std::vector<unsigned> indices;  // rows as stored (interlaced order where flagged)
  std::vector<std::uint32_t> localTable;  // 0xRRGGBB entries, a power of two of them
  bool interlaced = false;
  int transparent = -1;  // the transparent index, or none
};

// Returns the bytes of a GIF89a file of a `screenWidth` x `screenHeight`
// screen with the colour table `globalTable` (none where empty) and
// background index `background`, holding `frame`. Its LZW stream opens with
// a clear code and codes every index as it is, cleared again before the
// code width would grow.
std::string gifFile(unsigned screenWidth, unsigned screenHeight,
                    const std::vector<std::uint32_t>& globalTable, unsigned background,
                    const GifFrame& frame);

// The LZW stream of `indices` as gifFile codes it: the minimum code size,
// then its sub-blocks and their terminator.
std::string gifLzwStream(const std::vector<unsigned>& indices, unsigned minimumCodeSize);

#endif  // VSC2DDS_TESTS_GIF_WRITER_H_
