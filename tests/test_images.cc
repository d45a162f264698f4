// Test helpers: real images written by DevIL, and the fields of a DDS header.
#include "test_images.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <IL/il.h>
#include <gtest/gtest.h>

#include "devil_leaks.h"
#include "scene/scene_int.h"
#include "scratch.h"

namespace {

// Makes test images, reads files back as decoded levels or raw header fields, and measures how far
// two levels differ. DevIL works on one bound image and a shared list of errors, so the functions
// that load a file bind an image of their own, delete it and then empty the list, lest old errors
// show up in a later call. The DDS header is read from the file's bytes without DevIL, so it shows
// what was written and not what a decoder made of it.
int headerInt(const std::string& bytes, std::size_t offset) {
  return decodeSceneInt(reinterpret_cast<const unsigned char*>(&bytes[offset]));
}

}  // namespace

void writeRgbaImage(const std::string& path, unsigned width, unsigned height,
                    const std::vector<unsigned char>& rgba) {
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  // ASSERT_TRUE returns from the function when it fails, which compiles only while the function
  // returns void.
  ASSERT_TRUE(ilTexImage(width, height, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE,
                         const_cast<unsigned char*>(rgba.data())));
  // ilTexImage takes rows from the bottom unless told otherwise.
  ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
  ASSERT_TRUE(ilSaveImage(path.c_str())) << "cannot write " << path;
  ilDeleteImage(image);
}

void writeTestImage(const std::string& path, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      // The divisor is at least 1, so a side of one texel gives 0 instead of dividing by zero. A
      // width of 5 gives 0, 63, 127, 191 and 255.
      pixel[0] = static_cast<unsigned char>(x * 255 / std::max(1, width - 1));
      pixel[1] = static_cast<unsigned char>(y * 255 / std::max(1, height - 1));
      // Blue wraps: where x + y reaches 256 it starts again at 0.
      pixel[2] = static_cast<unsigned char>((x + y) & 0xFF);
      pixel[3] = 255;
    }
  }
  writeRgbaImage(path, width, height, pixels);
}

DdsHeader readDdsHeader(const std::string& path) {
  DdsHeader header;
  const std::string bytes = readFileBytes(path);
  // The 4 bytes of magic and the 124 of the header make 128. Checking the size first keeps the
  // fixed offsets below inside the data; a file that fails leaves `valid` false and the other
  // fields at their defaults.
  if (bytes.size() < 128 || bytes.compare(0, 4, "DDS ") != 0 ||
      headerInt(bytes, 4) != 124) {
    return header;
  }
  header.valid = true;
  header.height = headerInt(bytes, 12);
  header.width = headerInt(bytes, 16);
  header.mipmapCount = headerInt(bytes, 28);
  header.fourCC = bytes.substr(84, 4);
  return header;
}

bool devilLoads(const std::string& path) {
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  const bool loaded = ilLoadImage(path.c_str()) != IL_FALSE;
  ilDeleteImage(image);
  while (ilGetError() != IL_NO_ERROR) {
  }
  return loaded;
}

std::vector<ImageLevel> loadImageLevels(const std::string& path, unsigned face) {
  std::vector<ImageLevel> levels;
  ilInit();
  ilSetInteger(IL_KEEP_DXTC_DATA, IL_FALSE);
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  const DevilLeaksIgnored leaks;
  if (ilLoadImage(path.c_str()) && ilActiveFace(face)) {
    const ILint mipmaps = ilGetInteger(IL_NUM_MIPMAPS);
    // IL_NUM_MIPMAPS leaves out the top level, hence <=: a full chain from 256 x 256 reports 8 and
    // gives 9 levels.
    for (ILint index = 0; index <= mipmaps; ++index) {
      // ilActiveMipmap counts from the image now active, so each turn binds the top level again;
      // otherwise the index would count on from the level before.
      ilBindImage(image);
      if (!ilActiveFace(face) || !ilActiveMipmap(static_cast<ILuint>(index))) break;
      ImageLevel level;
      level.width = static_cast<unsigned>(ilGetInteger(IL_IMAGE_WIDTH));
      level.height = static_cast<unsigned>(ilGetInteger(IL_IMAGE_HEIGHT));
      level.rgba.resize(std::size_t(level.width) * level.height * 4);
      ilCopyPixels(0, 0, 0, level.width, level.height, 1, IL_RGBA,
                   IL_UNSIGNED_BYTE, level.rgba.data());
      levels.push_back(level);
    }
  }
  ilDeleteImage(image);
  while (ilGetError() != IL_NO_ERROR) {
  }
  return levels;
}

int devilFaceCount(const std::string& path) {
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  const DevilLeaksIgnored leaks;
  // IL_NUM_FACES leaves out the first face, so a cube map reports 5.
  const int faces = ilLoadImage(path.c_str()) ? ilGetInteger(IL_NUM_FACES) + 1 : 0;
  ilDeleteImage(image);
  while (ilGetError() != IL_NO_ERROR) {
  }
  return faces;
}

double psnr(const ImageLevel& expected, const ImageLevel& actual, bool withAlpha) {
  // EXPECT_EQ records a mismatch but goes on, so the sizes are checked again before any texel is
  // compared.
  EXPECT_EQ(expected.width, actual.width);
  EXPECT_EQ(expected.height, actual.height);
  if (expected.rgba.size() != actual.rgba.size() || expected.rgba.empty()) return 0;
  double squares = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < expected.rgba.size(); ++i) {
    if (i % 4 == 3 && !withAlpha) continue;
    const double difference = double(expected.rgba[i]) - actual.rgba[i];
    squares += difference * difference;
    ++count;
  }
  // Equal levels would divide by zero below.
  if (squares == 0) return 999;
  // When every counted channel is off by 1, squares equals count and the result is 10 *
  // log10(65025), about 48.1 dB.
  return 10 * std::log10(255.0 * 255.0 * count / squares);
}

// A photo-like image: smooth, with detail at every scale and a mean far
// from the colour of any corner.
std::vector<unsigned char> photoTexels(unsigned width, unsigned height) {
  std::vector<unsigned char> rgba(std::size_t(width) * height * 4);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      unsigned char* texel = &rgba[(std::size_t(y) * width + x) * 4];
      const double u = x / 9.0, v = y / 11.0;
      // Red stays within 28 to 228 and green within 38 to 218, so neither leaves the range of a
      // byte.
      texel[0] = static_cast<unsigned char>(128 + 100 * std::sin(u) * std::cos(v));
      texel[1] = static_cast<unsigned char>(128 + 90 * std::sin(u * 0.7 + v));
      // Blue falls to the right; wide images clamp it at 0.
      texel[2] = static_cast<unsigned char>(
          std::max(0.0, 180 - 60 * std::cos(u - v * 0.6) - x / 8.0));
      texel[3] = 255;
    }
  }
  return rgba;
}

