// Test helpers: real images written by DevIL, and the fields of a DDS header.
#ifndef VSC2DDS_TESTS_TEST_IMAGES_H_
#define VSC2DDS_TESTS_TEST_IMAGES_H_

#include <string>
#include <vector>

#include "image/rgba_image.h"

// The texels of `level` as a plain vector, to compare or to hand on.
inline std::vector<unsigned char> texelsOf(const RgbaImage& level) {
  return std::vector<unsigned char>(level.texels.begin(), level.texels.end());
}

// Writes `rgba`, `width` x `height` texels in rows from the top, through
// DevIL in the format that the extension of `path` names.
void writeRgbaImage(const std::string& path, unsigned width, unsigned height,
                    const std::vector<unsigned char>& rgba);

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

// One level of an image as DevIL decodes it: 8-bit RGBA rows from the top.
struct ImageLevel {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> rgba;
};

// Returns the top level and every mipmap level of face `face` of an image
// file (a DDS file included) as DevIL loads them; empty when it does not load.
std::vector<ImageLevel> loadImageLevels(const std::string& path, unsigned face = 0);

// Returns the number of faces DevIL loads from an image file: 6 for a cube
// map, 1 for other images, 0 when it does not load.
int devilFaceCount(const std::string& path);

// Returns the peak signal-to-noise ratio of `actual` against `expected` in
// dB over the colour channels (and alpha when `withAlpha`), or 999 when they
// are equal.
double psnr(const ImageLevel& expected, const ImageLevel& actual, bool withAlpha);

// Texels of a photo-like RGBA image: smooth, with detail at every scale and
// a mean far from the colour of any corner.
std::vector<unsigned char> photoTexels(unsigned width, unsigned height);

#endif  // VSC2DDS_TESTS_TEST_IMAGES_H_
