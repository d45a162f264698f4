// Test helper: a file through the tool's type detection, its check and its format's own decode, as the load takes it.
#ifndef VSC2DDS_TESTS_CHECK_AND_DECODE_H_
#define VSC2DDS_TESTS_CHECK_AND_DECODE_H_

#include <string>

#include "decode/image_formats.h"
#include "image/rgba_image.h"

// Returns true when `file`, named `name`, is taken for a file of `type`,
// passes its check and is decoded by the tool, whole or row by row, into
// `image`, which then holds what the decode left there either way.
bool checkAndDecode(const std::string& name, const std::string& file, ImageType type,
                    RgbaImage& image);

#endif  // VSC2DDS_TESTS_CHECK_AND_DECODE_H_
