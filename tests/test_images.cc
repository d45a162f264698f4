// Test helpers: real images written by DevIL, and the fields of a DDS header.
#include "test_images.h"

#include <algorithm>
#include <vector>

#include <IL/il.h>
#include <gtest/gtest.h>

#include "scene/scene_int.h"
#include "scratch.h"

namespace {

int headerInt(const std::string& bytes, std::size_t offset) {
  return decodeSceneInt(reinterpret_cast<const unsigned char*>(&bytes[offset]));
}

}  // namespace

void writeTestImage(const std::string& path, int width, int height) {
  ilInit();
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      pixel[0] = static_cast<unsigned char>(x * 255 / std::max(1, width - 1));
      pixel[1] = static_cast<unsigned char>(y * 255 / std::max(1, height - 1));
      pixel[2] = static_cast<unsigned char>((x + y) & 0xFF);
      pixel[3] = 255;
    }
  }
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  ASSERT_TRUE(ilTexImage(width, height, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE,
                         pixels.data()));
  // DevIL stores images bottom-up unless told otherwise; either is fine here.
  ASSERT_TRUE(ilSaveImage(path.c_str())) << "cannot write " << path;
  ilDeleteImage(image);
}

DdsHeader readDdsHeader(const std::string& path) {
  DdsHeader header;
  const std::string bytes = readFileBytes(path);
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
