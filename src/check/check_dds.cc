// The DDS check: a file whose layout reads whole (readDdsLayout).
#include "check/image_check.h"
#include "format/dds_layout.h"

bool ddsIsWellFormed(const unsigned char* bytes, std::size_t size) {
  DdsLayout layout;
  return readDdsLayout(bytes, size, layout);
}
