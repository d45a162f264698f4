// Test helper: four-component JPEG files (CMYK and YCCK) written by libjpeg into memory.
#ifndef VSC2DDS_TESTS_JPEG_WRITER_H_
#define VSC2DDS_TESTS_JPEG_WRITER_H_

#include <string>

// Returns a `width` x `height` JPEG of the four samples a texel at
// `samples` (rows from the top), coded as CMYK or as YCCK (which only
// Adobe's segment can say), with or without Adobe's APP14 segment, at
// quality 100. Empty where libjpeg fails.
std::string fourComponentJpeg(unsigned width, unsigned height, const std::string& samples,
                              bool ycck, bool adobeSegment);

#endif  // VSC2DDS_TESTS_JPEG_WRITER_H_
