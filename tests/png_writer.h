// Test helper: paletted PNG files with a transparency chunk, which DevIL cannot write itself.
#ifndef VSC2DDS_TESTS_PNG_WRITER_H_
#define VSC2DDS_TESTS_PNG_WRITER_H_

#include <string>
#include <vector>

struct PaletteEntry {
  unsigned char red, green, blue, alpha;
};

// Writes an 8-bit paletted PNG of `width` x `height` palette indices, row by
// row from the top, with the palette's alpha values in a tRNS chunk.
void writePalettedPng(const std::string& path, unsigned width, unsigned height,
                      const std::vector<unsigned char>& indices,
                      const std::vector<PaletteEntry>& palette);

#endif  // VSC2DDS_TESTS_PNG_WRITER_H_
