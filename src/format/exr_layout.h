// The layout of an OpenEXR file as its check reads it through tinyexr: the size of its data window; the OpenEXR check.
#ifndef VSC2DDS_FORMAT_EXR_LAYOUT_H_
#define VSC2DDS_FORMAT_EXR_LAYOUT_H_

#include <cstddef>

struct ExrLayout {
  unsigned width = 0;  // of the data window
  unsigned height = 0;
  bool grey = false;  // one channel, whatever its name
};

// Returns true for a well-formed OpenEXR file, with what its check read
// (checkImage applies it).
bool checkExr(const unsigned char* bytes, std::size_t size, ExrLayout& layout);

#endif  // VSC2DDS_FORMAT_EXR_LAYOUT_H_
