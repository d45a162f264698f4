// Replays the fuzzers' corpora and regression cases through their checks, as ordinary tests.
#include <filesystem>
#include <vector>

#include <IL/il.h>

#include "../fuzz/image_run.h"
#include "texture/load_image.h"
#include "../fuzz/scene_check.h"
#include "scratch.h"

using FuzzCorpusTest = ScratchTest;

TEST_F(FuzzCorpusTest, EveryCommittedInputPassesTheSceneCheck) {
  std::size_t inputs = 0;
  for (const char* folder : {"corpus", "regressions"}) {
    const std::filesystem::path path = std::filesystem::path(VSC2DDS_FUZZ_DIR) / folder;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
      const std::string bytes = readFileBytes(entry.path().string());
      EXPECT_EQ(checkSceneRewrite(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                  bytes.size(), folder_),
                "")
          << entry.path();
      ++inputs;
    }
  }
  EXPECT_GE(inputs, 5u);
}

TEST(ImageFuzzCorpusTest, EveryCommittedInputConvertsOrIsRefusedWhole) {
  std::size_t inputs = 0;
  for (const char* folder : {"image-corpus", "regressions/images"}) {
    const std::filesystem::path path = std::filesystem::path(VSC2DDS_FUZZ_DIR) / folder;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
      const std::string bytes = readFileBytes(entry.path().string());
      EXPECT_EQ(convertImageInMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size()),
                "")
          << entry.path();
      // The seeds are sound files of every accepted kind, so that the
      // fuzzer starts inside DevIL's loaders rather than at their door.
      if (std::string(folder) == "image-corpus") {
        ilInit();
        ILuint image = 0;
        ilGenImages(1, &image);
        ilBindImage(image);
        EXPECT_TRUE(loadCheckedBytes(fuzzFileName(static_cast<std::uint8_t>(bytes[0])),
                                     reinterpret_cast<const unsigned char*>(bytes.data()) + 1,
                                     bytes.size() - 1))
            << entry.path() << " is no sound seed";
        ilDeleteImage(image);
      }
      ++inputs;
    }
  }
  EXPECT_GE(inputs, 8u);
}
