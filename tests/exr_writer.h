// Test helper: OpenEXR files of scanlines, tiles, levels and parts, written by the OpenEXR library into memory.
#ifndef VSC2DDS_TESTS_EXR_WRITER_H_
#define VSC2DDS_TESTS_EXR_WRITER_H_

#include <string>
#include <vector>

#include <ImfLineOrder.h>
#include <ImfPixelType.h>
#include <ImfTileDescription.h>

struct ExrOptions {
  Imf::PixelType type = Imf::HALF;  // of every channel
  int compression = 3;              // OpenEXR's number: ZIP
  unsigned tileSide = 0;            // square tiles, or scanlines for 0
  Imf::LevelMode levels = Imf::ONE_LEVEL;
  Imf::LineOrder order = Imf::INCREASING_Y;
  int left = 0, top = 0;  // the data window's corner
  bool secondPart = false;  // a second part, of other texels, follows
};

// A `width` x `height` OpenEXR file of the channels `names` (each one
// letter), `samples` holding each texel's samples in the order of `names`,
// the top row first, stored as `options` says; the levels below the first
// hold other texels. UINT samples are the samples' values. Empty where the
// library throws.
std::string exrFile(unsigned width, unsigned height, const std::string& names,
                    const std::vector<float>& samples, const ExrOptions& options);

// The same, half floats where `half`, else full ones, of `compression`,
// scanlines or square tiles of `tileSide`.
std::string exrBytes(unsigned width, unsigned height, const std::string& names,
                     const std::vector<float>& samples, bool half, int compression,
                     unsigned tileSide = 0);

// A `width` x `height` file of luminance and chroma (Y, RY and BY, with A
// where `alpha`), written by the library's RGBA interface from `rgba`, four
// lights a texel, ZIP-compressed.
std::string lumaChromaExrFile(unsigned width, unsigned height, const std::vector<float>& rgba,
                              bool alpha);

#endif  // VSC2DDS_TESTS_EXR_WRITER_H_
