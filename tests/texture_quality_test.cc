// End-to-end tests of texture quality: filtered mipmaps and kept transparency, measured on the DDS files the tool writes.
#include <cmath>

#include "png_writer.h"
#include "run_tool.h"
#include "scratch.h"
#include "test_images.h"

namespace {

double meanAlpha(const ImageLevel& level) {
  double sum = 0;
  for (std::size_t i = 3; i < level.rgba.size(); i += 4) sum += level.rgba[i];
  return sum / (level.rgba.size() / 4);
}

}  // namespace

using TextureQualityTest = ScratchTest;

TEST_F(TextureQualityTest, TheSmallestLevelIsTheMeanColour) {
  writeRgbaImage(path("photo.png"), 256, 256, photoTexels(256, 256));
  const ToolRun run = runTool(folder_, {"photo.png"}, "y\nc\n");
  ASSERT_EQ(run.out, "File 'photo.png' successfully converted\nPress Enter to Exit!\n");

  const std::vector<ImageLevel> source = loadImageLevels(path("photo.png"));
  const std::vector<ImageLevel> dds = loadImageLevels(path("photo.dds"));
  ASSERT_EQ(source.size(), 1u);
  ASSERT_EQ(dds.size(), 9u);  // 256x256 down to 1x1
  ImageLevel mean = source[0];
  while (mean.width > 1) mean = boxHalf(mean);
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
