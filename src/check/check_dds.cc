// The DDS check: a file whose layout reads whole (readDdsLayout).
#include "check/image_check.h"

bool checkDds(const unsigned char* bytes, std::size_t size, DdsLayout& layout) {
  return readDdsLayout(bytes, size, layout);
}
