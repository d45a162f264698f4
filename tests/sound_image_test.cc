// Sound images load through the tool's check and decodes into exactly the texels that DevIL's own loader gives.
#include <filesystem>
#include <string>
#include <vector>

#include <IL/il.h>
#include <gtest/gtest.h>

#include "decode/devil_faces.h"
#include "decode/load_image.h"
#include "test_images.h"

namespace {

struct Loaded {
  bool ok = false;
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgba;  // the top level of the first face, the top row first
};

// Loads one file by either route and reduces it to the same form, so that the two results compare
// directly. With `checked` the tool's loadCheckedImage does the work; without it DevIL loads the
// file itself. On failure `ok` is false and the size and texels stay empty.
Loaded loadWith(bool checked, const std::string& path) {
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  Loaded loaded;
  if (checked) {
    LoadedImage faces;
    loaded.ok = loadCheckedImage(path, image, faces);
    if (loaded.ok) {
      RgbaImage top;
      readRows(faces.faces[0], 0, faces.faces[0].height, top);
      loaded.width = top.width;
      loaded.height = top.height;
      loaded.rgba = texelsOf(top);
    }
  } else {
    std::vector<MipChain> faces;
    // The levels are read only after a successful load, since there is no picture to read
    // otherwise.
    loaded.ok = ilLoadImage(path.c_str()) != IL_FALSE && readTopLevels(image, faces);
    if (loaded.ok) {
      loaded.width = faces[0][0].width;
      loaded.height = faces[0][0].height;
      loaded.rgba = texelsOf(faces[0][0]);
    }
  }
  ilDeleteImage(image);
  // DevIL queues its errors, so they are drained here to keep a failed load from affecting the
  // next one.
  while (ilGetError() != IL_NO_ERROR) {
  }
  return loaded;
}

// The real images the benchmark and the examples use: photographs from
// python3-skimage, game textures from neverball-data, the bundled examples.
std::vector<std::string> realImages() {
  std::vector<std::string> paths;
  for (const char* folder : {"/usr/lib/python3/dist-packages/skimage/data",
                             "/usr/share/games/neverball/textures", VSC2DDS_SOURCE_DIR "/examples"}) {
    std::error_code error;
    // With an error code a missing folder yields the end iterator instead of an exception and
    // simply adds no paths.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      const std::string extension = it->path().extension().string();
      // The comparison is case-sensitive, so a file ending in ".PNG" is left out.
      if (extension == ".png" || extension == ".jpg" || extension == ".tga" ||
          extension == ".bmp" || extension == ".dds" || extension == ".pcx") {
        paths.push_back(it->path().string());
      }
    }
  }
  return paths;
}

}  // namespace

// DevIL's direct load sets the standard: each image it can read must also pass the check, with
// equal size and texels.
TEST(SoundImageTest, RealImagesLoadIntoTheTexelsOfDevILsOwnLoader) {
  for (const char* folder :
       {"/usr/lib/python3/dist-packages/skimage/data", "/usr/share/games/neverball/textures"}) {
    if (!std::filesystem::is_directory(folder)) {
      GTEST_SKIP() << folder << " is missing: the real images come from the Debian packages "
                   << "python3-skimage and neverball-data (bash scripts/setup.sh installs them)";
    }
  }
  const std::vector<std::string> paths = realImages();
  // Guards against a pass that proves nothing because hardly any images were found to loop over.
  ASSERT_GT(paths.size(), 100u) << "install python3-skimage and neverball-data";
  for (const std::string& path : paths) {
    const Loaded direct = loadWith(false, path);
    if (!direct.ok) continue;  // not an image DevIL reads anyway
    const Loaded checked = loadWith(true, path);
    ASSERT_TRUE(checked.ok) << path;
    EXPECT_EQ(checked.width, direct.width) << path;
    EXPECT_EQ(checked.height, direct.height) << path;
    // Compares inside EXPECT_TRUE so that a mismatch names the file instead of printing two long
    // texel arrays.
    EXPECT_TRUE(checked.rgba == direct.rgba) << path;
  }
}
