// Test helpers for the decodes the tool makes itself: what a decode told of its rows, and the texels DevIL loads from the same file.
#include "told_rows.h"

#include <gtest/gtest.h>

// The text must match the one expectDevilsTexels builds, such as "started 4x2".
void ToldRows::started(const LevelView& level) {
  events.push_back("started " + std::to_string(level.width) + "x" + std::to_string(level.height));
}

// `count` is a running total, not an increment. Totals 2, 5, 5 clear `rising` at the repeat, and
// it stays cleared.
void ToldRows::rowsDecoded(unsigned count) {
  rising = rising && count > rows;
  rows = count;
}

void ToldRows::done() { events.push_back("done"); }

std::vector<unsigned char> devilTexels(ILenum type, const std::string& file, const LevelView& view) {
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  std::vector<unsigned char> texels;
  // No conversion is asked for: another format or type leaves the result empty, so a comparison
  // with decoded texels fails.
  if (ilLoadL(type, file.data(), static_cast<ILuint>(file.size())) != IL_FALSE &&
      ilGetInteger(IL_IMAGE_FORMAT) == (view.layout.channels == 4 ? IL_RGBA : IL_RGB) &&
      ilGetInteger(IL_IMAGE_TYPE) == IL_UNSIGNED_BYTE) {
    const ILubyte* data = ilGetData();
    // Copied out because the data belongs to the DevIL image deleted below.
    texels.assign(data, data + std::size_t(view.width) * view.height * view.layout.channels);
  }
  ilDeleteImage(image);
  // Empties DevIL's error queue, so that a failed load leaves nothing for a later caller to find.
  while (ilGetError() != IL_NO_ERROR) {
  }
  return texels;
}

void expectDevilsTexels(const OwnDecoded& decoded, ILenum type, const std::string& file,
                        const std::string& name) {
  const LevelView& view = decoded.view;
  EXPECT_EQ(decoded.result, OwnDecode::Decoded) << name;
  // Compares addresses, not contents: the view must point at the decode's own buffer.
  EXPECT_EQ(view.texels, decoded.texels.data()) << name;
  EXPECT_FALSE(view.bottomFirst) << name;
  EXPECT_EQ(std::vector<unsigned char>(decoded.texels.begin(), decoded.texels.end()),
            devilTexels(type, file, view))
      << name;
  // The whole list is compared, so a second start or a missing "done" fails too.
  const std::vector<std::string> events = {
      "started " + std::to_string(view.width) + "x" + std::to_string(view.height), "done"};
  EXPECT_EQ(decoded.told.events, events) << name;
  EXPECT_TRUE(decoded.told.rising) << name;
  EXPECT_EQ(decoded.told.rows, view.height) << name;
}
