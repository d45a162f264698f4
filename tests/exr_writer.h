// Test helper: OpenEXR files of scanlines or tiles, written by tinyexr into memory.
#ifndef VSC2DDS_TESTS_EXR_WRITER_H_
#define VSC2DDS_TESTS_EXR_WRITER_H_

#include <string>
#include <vector>

// A `width` x `height` OpenEXR file of the channels `names` (each one
// letter; the file stores them sorted by name), `samples` holding each
// texel's samples in the order of `names`, the top row first; half floats
// where `half`, else full ones; tinyexr's compression `compression`;
// scanlines, or one level of square tiles of `tileSide` where it is not 0.
// Empty where tinyexr fails.
std::string exrBytes(unsigned width, unsigned height, const std::string& names,
                     const std::vector<float>& samples, bool half, int compression,
                     unsigned tileSide = 0);

#endif  // VSC2DDS_TESTS_EXR_WRITER_H_
