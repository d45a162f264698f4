// Test helpers: real images written by DevIL, and the fields of a DDS header.
#ifndef VSC2DDS_TESTS_TEST_IMAGES_H_
#define VSC2DDS_TESTS_TEST_IMAGES_H_

#include <string>

// Writes a `width` x `height` RGBA gradient through DevIL, in the format
// that the extension of `path` names (".png", ".tga", ...).
void writeTestImage(const std::string& path, int width, int height);

// The fields of a DDS file that tell what the tool wrote.
struct DdsHeader {
  bool valid = false;     // "DDS " magic and a 124-byte header
  int width = 0;
  int height = 0;
  int mipmapCount = 0;    // 0 or 1 when the file holds only the top level
  std::string fourCC;     // "DXT1", "DXT3" or "DXT5"
};

DdsHeader readDdsHeader(const std::string& path);

// Loads a file with DevIL; returns true when it loads.
bool devilLoads(const std::string& path);

#endif  // VSC2DDS_TESTS_TEST_IMAGES_H_
