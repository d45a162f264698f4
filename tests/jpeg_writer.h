// Test helper: JPEG files written by libjpeg into memory: grey and RGB in the usual shapes, and four-component (CMYK and YCCK).
#ifndef VSC2DDS_TESTS_JPEG_WRITER_H_
#define VSC2DDS_TESTS_JPEG_WRITER_H_

#include <string>

// Returns a `width` x `height` JPEG of the four samples a texel at
// `samples` (rows from the top), coded as CMYK or as YCCK (which only
// Adobe's segment can say), with or without Adobe's APP14 segment, at
// quality 100. Empty where libjpeg fails.
std::string fourComponentJpeg(unsigned width, unsigned height, const std::string& samples,
                              bool ycck, bool adobeSegment);

// How a grey or colour JPEG is coded: luma sampled `lumaAcross` by
// `lumaDown` times the chroma (2 by 2, libjpeg's default: chroma at half the
// resolution across and down), baseline or progressive.
struct JpegShape {
  bool grey = false;
  int lumaAcross = 2, lumaDown = 2;
  bool progressive = false;
  int quality = 90;
};

// Returns a `width` x `height` JPEG of `samples` (RGB, or one grey sample,
// a texel; rows from the top) coded as `shape` says.
std::string colourJpeg(unsigned width, unsigned height, const std::string& samples,
                       const JpegShape& shape);

#endif  // VSC2DDS_TESTS_JPEG_WRITER_H_
