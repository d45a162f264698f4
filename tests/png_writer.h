// Test helper: PNG files DevIL cannot write itself: paletted with a transparency chunk, 16-bit RGBA, and any layout from its parts.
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

// Returns a whole PNG chunk of `type` holding `data`, its CRC-32 right.
std::string pngChunk(const std::string& type, const std::string& data);

// Returns a PNG file: IHDR of `width` x `height` at `depth` bits of
// `colourType`, interlaced (Adam7) or not, then `chunks` (whole chunks, as
// pngChunk makes them), then `rows` (the image data, each row with its
// filter byte) deflated into one IDAT chunk.
std::string pngFileOf(unsigned width, unsigned height, unsigned depth, unsigned colourType,
                      bool interlaced, const std::string& chunks, const std::string& rows);

#endif  // VSC2DDS_TESTS_PNG_WRITER_H_
