// End-to-end tests of texture quality: filtered mipmaps and kept transparency, measured on the DDS files the tool writes.
#include <algorithm>
#include <cmath>
#include <vector>

#include <squish.h>

#include "png_writer.h"
#include "run_tool.h"
#include "scratch.h"
#include "reference_filters.h"
#include "test_images.h"

namespace {

double meanAlpha(const ImageLevel& level) {
  double sum = 0;
  for (std::size_t i = 3; i < level.rgba.size(); i += 4) sum += level.rgba[i];
  return sum / (level.rgba.size() / 4);
}

// A normal map of slopes of plus and minus 45 degrees in alternate columns,
// (+-0.707, 0, 0.707) as (218 or 37, 128, 218), its height in alpha, below
// 128 as such maps mostly hold it. Its plain box average is (128, 128,
// 218), a normal of length 0.71; the unit vector is (0, 0, 1).
std::vector<unsigned char> slopedNormals(unsigned side) {
  std::vector<unsigned char> rgba;
  for (unsigned y = 0; y < side; ++y) {
    for (unsigned x = 0; x < side; ++x) {
      rgba.insert(rgba.end(), {static_cast<unsigned char>(x % 2 ? 37 : 218), 128, 218,
                               static_cast<unsigned char>(20 + (x + y) % 90)});
    }
  }
  return rgba;
}

// The mean length, and the mean angle in degrees to `reference`'s, of the
// vectors a level holds.
double meanLength(const ImageLevel& level) {
  double sum = 0;
  for (std::size_t i = 0; i < level.rgba.size(); i += 4) {
    double squares = 0;
    for (int c = 0; c < 3; ++c) squares += std::pow(level.rgba[i + c] / 127.5 - 1, 2);
    sum += std::sqrt(squares);
  }
  return sum / (level.rgba.size() / 4);
}
double meanAngle(const ImageLevel& level, const ImageLevel& reference) {
  double sum = 0;
  for (std::size_t i = 0; i < level.rgba.size(); i += 4) {
    double dot = 0, a = 0, b = 0;
    for (int c = 0; c < 3; ++c) {
      const double u = level.rgba[i + c] / 127.5 - 1, v = reference.rgba[i + c] / 127.5 - 1;
      dot += u * v;
      a += u * u;
      b += v * v;
    }
    sum += std::acos(std::min(1.0, dot / std::sqrt(a * b))) * 180 / std::acos(-1.0);
  }
  return sum / (level.rgba.size() / 4);
}

}  // namespace

using TextureQualityTest = ScratchTest;

TEST_F(TextureQualityTest, ANormalMapKeepsItsNormalsAtEveryLevelAndFormat) {
  const unsigned side = 64;
  writeRgbaImage(path("rock_n.png"), side, side, slopedNormals(side));
  const std::vector<ImageLevel> source = loadImageLevels(path("rock_n.png"));
  ASSERT_EQ(source.size(), 1u);
  // DXT5 with mipmaps: every level below the top faces straight out, of
  // unit length.
  ASSERT_EQ(runTool(folder_, {"rock_n.png"}, "y\nc\n").out,
            "File 'rock_n.png' successfully converted\nPress Enter to Exit!\n");
  const std::vector<ImageLevel> dxt5 = loadImageLevels(path("rock_n.dds"));
  ASSERT_EQ(dxt5.size(), 7u);
  for (std::size_t level = 1; level < dxt5.size(); ++level) {
    EXPECT_GT(meanLength(dxt5[level]), 0.99) << "level " << level;
    const unsigned char* texel = dxt5[level].rgba.data();
    EXPECT_NEAR(texel[0], 128, 2) << "level " << level;
    EXPECT_NEAR(texel[1], 128, 2) << "level " << level;
    EXPECT_GE(texel[2], 253) << "level " << level;
  }
  // DXT1: the height in alpha is no transparency; the normals stay.
  ASSERT_EQ(runTool(folder_, {"rock_n.png"}, "y\ny\n").out,
            "File 'rock_n.png' successfully converted\nPress Enter to Exit!\n");
  const std::vector<ImageLevel> dxt1 = loadImageLevels(path("rock_n.dds"));
  ASSERT_EQ(dxt1.size(), 7u);
  for (const ImageLevel& level : dxt1) {
    EXPECT_EQ(meanAlpha(level), 255.0) << level.width << "x" << level.height;
  }
  EXPECT_LT(meanAngle(dxt1[0], source[0]), 8.0);
  // DevIL, which reads the file back here, decodes DXT1's blue 255 as 251:
  // a length of 0.97 where the plain box average gives 0.71.
  EXPECT_GT(meanLength(dxt1[1]), 0.95);
}

TEST_F(TextureQualityTest, TheSmallestLevelIsTheMeanColour) {
  writeRgbaImage(path("photo.png"), 256, 256, photoTexels(256, 256));
  const ToolRun run = runTool(folder_, {"photo.png"}, "y\nc\n");
  ASSERT_EQ(run.out, "File 'photo.png' successfully converted\nPress Enter to Exit!\n");

  const std::vector<ImageLevel> source = loadImageLevels(path("photo.png"));
  const std::vector<ImageLevel> dds = loadImageLevels(path("photo.dds"));
  ASSERT_EQ(source.size(), 1u);
  ASSERT_EQ(dds.size(), 9u);  // 256x256 down to 1x1
  ImageLevel mean = source[0];
  // A colour texture: its levels average the light its colours stand for.
  while (mean.width > 1) mean = boxHalf(mean, true);
  // As close as a DXT5 block with 5:6:5 endpoints can hold one colour (its
  // 5-bit steps are up to 9 apart); a
  // point-sampled chain would give the colour of one corner texel instead.
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(dds.back().rgba[c], mean.rgba[c], 5)
        << "channel " << c << ", corner " << int(source[0].rgba[c]);
  }
}

TEST_F(TextureQualityTest, ACutOutKeepsItsCoverageInTheSmallLevels) {
  // A fine fence: every other texel a green opaque wire, the rest red but
  // fully transparent.
  const unsigned size = 64;
  std::vector<unsigned char> rgba(size * size * 4);
  for (unsigned i = 0; i < size * size; ++i) {
    const bool wire = (i % size + i / size) % 2 == 0;
    rgba[i * 4] = wire ? 0 : 255;
    rgba[i * 4 + 1] = wire ? 200 : 0;
    rgba[i * 4 + 2] = 0;
    rgba[i * 4 + 3] = wire ? 255 : 0;
  }
  writeRgbaImage(path("fence.png"), size, size, rgba);
  ASSERT_EQ(runTool(folder_, {"fence.png"}, "y\nc\n").status, 0);

  const std::vector<ImageLevel> dds = loadImageLevels(path("fence.dds"));
  ASSERT_EQ(dds.size(), 7u);
  EXPECT_NEAR(meanAlpha(dds[0]), 127.5, 1.0);
  for (std::size_t level = 1; level < dds.size(); ++level) {
    EXPECT_NEAR(meanAlpha(dds[level]), 127.5, 4.0) << "level " << level;
    // The transparent red never shows in the wires' colour.
    EXPECT_LT(dds[level].rgba[0], 16) << "level " << level;
    EXPECT_GT(dds[level].rgba[1], 180) << "level " << level;
  }
}

TEST_F(TextureQualityTest, APaletteKeepsItsTransparency) {
  const unsigned size = 16;
  std::vector<unsigned char> indices(size * size);
  for (unsigned i = 0; i < indices.size(); ++i) {
    indices[i] = static_cast<unsigned char>((i / 4 + i / size) % 3);
  }
  const std::vector<PaletteEntry> palette = {
      {255, 255, 255, 0}, {200, 30, 30, 255}, {30, 30, 200, 255}};
  writePalettedPng(path("leaf.png"), size, size, indices, palette);

  for (const char* answers : {"n\nc\n", "n\ny\n"}) {  // DXT5, DXT1
    ASSERT_EQ(runTool(folder_, {"leaf.png"}, answers).status, 0) << answers;
    const std::vector<ImageLevel> dds = loadImageLevels(path("leaf.dds"));
    ASSERT_EQ(dds.size(), 1u) << answers;
    for (unsigned i = 0; i < indices.size(); ++i) {
      const unsigned char alpha = dds[0].rgba[i * 4 + 3];
      if (indices[i] == 0) {
        EXPECT_EQ(alpha, 0) << answers << ", texel " << i;
      } else {
        EXPECT_EQ(alpha, 255) << answers << ", texel " << i;
      }
    }
  }
}

TEST_F(TextureQualityTest, Dxt1KeepsTheCutOutRuleAtEveryLevel) {
  // Every alpha from 0 to 255, in a pattern that leaves edges in most blocks.
  const unsigned width = 64, height = 36;
  std::vector<unsigned char> rgba = photoTexels(width, height);
  for (unsigned i = 0; i < width * height; ++i) {
    rgba[i * 4 + 3] = static_cast<unsigned char>((i * 37 + i / width * 11) % 256);
  }
  writeRgbaImage(path("leaves.png"), width, height, rgba);
  ASSERT_EQ(runTool(folder_, {"leaves.png"}, "y\ny\n").status, 0);

  const std::vector<ImageLevel> dds = loadImageLevels(path("leaves.dds"));
  ASSERT_EQ(dds.size(), 7u);  // 64x36 down to 1x1
  for (std::size_t i = 0; i < width * height; ++i) {
    ASSERT_EQ(dds[0].rgba[i * 4 + 3], rgba[i * 4 + 3] < 128 ? 0 : 255)
        << "texel " << i << ", alpha " << int(rgba[i * 4 + 3]);
  }
  for (std::size_t level = 1; level < dds.size(); ++level) {
    for (std::size_t i = 3; i < dds[level].rgba.size(); i += 4) {
      const unsigned char alpha = dds[level].rgba[i];
      ASSERT_TRUE(alpha == 0 || alpha == 255) << "level " << level << ", texel " << i / 4;
    }
  }
}

TEST_F(TextureQualityTest, APhotographKeepsItsDetailAtDxt1) {
  // A real photograph from Debian's python3-skimage.
  const std::string photograph = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";
  ASSERT_TRUE(fileExists(photograph)) << "install python3-skimage for its photographs";
  writeFileBytes(path("astronaut.png"), readFileBytes(photograph));
  ASSERT_EQ(runTool(folder_, {"astronaut.png"}, "n\ny\n").status, 0);

  const std::vector<ImageLevel> source = loadImageLevels(path("astronaut.png"));
  ASSERT_EQ(source.size(), 1u);
  const std::string dds = readFileBytes(path("astronaut.dds"));
  ASSERT_EQ(dds.size(), 128 + source[0].rgba.size() / 8);  // the top level alone
  // Decoded as graphics hardware does it; DevIL's own decoder drops the low
  // bits of the 5:6:5 endpoints.
  ImageLevel decoded = source[0];
  squish::DecompressImage(decoded.rgba.data(), int(decoded.width), int(decoded.height),
                          dds.data() + 128, squish::kDxt1);
  // DevIL's own blocks reach 32.8 dB here.
  EXPECT_GE(psnr(source[0], decoded, false), 35.0);
}
