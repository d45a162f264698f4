// Test helper: TIFF files of every layout the tool reads, written by libtiff into memory.
#ifndef VSC2DDS_TESTS_TIFF_WRITER_H_
#define VSC2DDS_TESTS_TIFF_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

struct TiffLayout {
  std::uint16_t photometric = 2;  // PHOTOMETRIC_RGB
  std::uint16_t bits = 8;
  std::uint16_t samples = 3;      // per texel, alpha included
  std::uint16_t extra = 0;        // the alpha sample: 0 none, 1 associated, 2 unassociated
  std::uint16_t compression = 1;  // COMPRESSION_NONE
  std::uint16_t planar = 1;       // 1 contiguous, 2 one plane a sample
  std::uint16_t orientation = 1;
  std::uint16_t sampleFormat = 1; // SAMPLEFORMAT_UINT
  bool tiled = false;             // 16x16 tiles, else strips
  unsigned rowsPerStrip = 1;      // of strips; JPEG's are 16
  bool bigEndian = false;
  std::vector<std::uint16_t> colourMap;  // red, green, blue entries of a palette
  // The ExtraSamples tag's values, written in place of `extra` where given.
  std::vector<std::uint16_t> extraSamples;
  // YCbCr's horizontal and vertical subsampling, written where not 0.
  std::uint16_t subsampling[2] = {0, 0};
  // Where given, the bytes of the one strip as stored, written in place of
  // the rows of `samples` (for layouts libtiff writes no scanlines of).
  std::string strip;
};

// Returns the bytes of a `width` x `height` TIFF file of `layout` whose
// samples are `samples`: the rows as stored, each texel's samples one after
// the other, 16-bit ones in the machine's order, those of other depths
// packed from one byte each (below 8 bits) or two in the machine's order
// (9 to 15). Empty where libtiff fails.
std::string tiffBytes(const TiffLayout& layout, unsigned width, unsigned height,
                      const std::string& samples);

#endif  // VSC2DDS_TESTS_TIFF_WRITER_H_
