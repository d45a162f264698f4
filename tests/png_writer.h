// Test helper: PNG files DevIL cannot write itself: paletted with a transparency chunk, and 16-bit RGBA.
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

// Writes a 16-bit RGBA PNG of `width` x `height` texels (four samples each),
// row by row from the top.
void writeRgba16Png(const std::string& path, unsigned width, unsigned height,
                    const std::vector<unsigned short>& rgba);

#endif  // VSC2DDS_TESTS_PNG_WRITER_H_
