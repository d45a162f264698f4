// Tests of taking DevIL's faces: every type DevIL loads becomes 8-bit RGBA with the top row first.
#include "decode/devil_faces.h"

#include <vector>

#include <gtest/gtest.h>

#include "test_images.h"

namespace {

// A 2x2 image in DevIL: the top row red, the bottom row blue, given in
// `format` and `type` with rows in the order `origin` says.
template <typename Sample>
std::vector<MipChain> facesOf(ILenum format, ILenum type, ILubyte channels, Sample full,
                              ILenum origin) {
  const Sample red[4] = {full, 0, 0, full};
  const Sample blue[4] = {0, 0, full, full};
  std::vector<Sample> samples;
  for (const Sample* row : {red, blue}) {
    for (int x = 0; x < 2; ++x) samples.insert(samples.end(), row, row + channels);
  }
  if (origin == IL_ORIGIN_LOWER_LEFT) {  // the bottom row comes first in memory
    std::vector<Sample> flipped(samples.begin() + 2 * channels, samples.end());
    flipped.insert(flipped.end(), samples.begin(), samples.begin() + 2 * channels);
    samples = flipped;
  }
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  EXPECT_TRUE(ilTexImage(2, 2, 1, channels, format, type, samples.data()));
  ilRegisterOrigin(origin);
  std::vector<MipChain> faces;
  EXPECT_TRUE(readTopLevels(image, faces));
  ilDeleteImage(image);
  return faces;
}

}  // namespace

TEST(DevilFacesTest, EveryTypeBecomesRgba8WithTheTopRowFirst) {
  const std::vector<unsigned char> expected = {255, 0, 0, 255, 255, 0, 0, 255,
                                               0, 0, 255, 255, 0, 0, 255, 255};
  const struct {
    const char* what;
    std::vector<MipChain> faces;
  } cases[] = {
      {"8-bit RGBA, top first", facesOf<ILubyte>(IL_RGBA, IL_UNSIGNED_BYTE, 4, 255, IL_ORIGIN_UPPER_LEFT)},
      {"8-bit RGBA, bottom first", facesOf<ILubyte>(IL_RGBA, IL_UNSIGNED_BYTE, 4, 255, IL_ORIGIN_LOWER_LEFT)},
      {"8-bit RGB", facesOf<ILubyte>(IL_RGB, IL_UNSIGNED_BYTE, 3, 255, IL_ORIGIN_LOWER_LEFT)},
      {"16-bit RGBA", facesOf<ILushort>(IL_RGBA, IL_UNSIGNED_SHORT, 4, 65535, IL_ORIGIN_UPPER_LEFT)},
      {"floating-point RGBA", facesOf<ILfloat>(IL_RGBA, IL_FLOAT, 4, 1.0f, IL_ORIGIN_LOWER_LEFT)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.faces.size(), 1u) << c.what;
    ASSERT_EQ(c.faces[0].size(), 1u) << c.what;
    EXPECT_EQ(c.faces[0][0].width, 2u) << c.what;
    EXPECT_EQ(c.faces[0][0].height, 2u) << c.what;
    EXPECT_EQ(texelsOf(c.faces[0][0]), expected) << c.what;
  }
}
