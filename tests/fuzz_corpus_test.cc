// Replays the fuzzers' corpora and regression cases through their checks, as ordinary tests.
#include <filesystem>
#include <vector>

#include <IL/il.h>

#include "../fuzz/image_run.h"
#include "decode/load_image.h"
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

// Whether the check and the decode take an input, as the fuzzer runs it.
bool inputLoads(const std::string& bytes) {
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  LoadedImage faces;
  const bool loaded =
      loadCheckedBytes(fuzzFileName(static_cast<std::uint8_t>(bytes[0])),
                       reinterpret_cast<const unsigned char*>(bytes.data()) + 1, bytes.size() - 1,
                       image, faces);
  ilDeleteImage(image);
  return loaded;
}

// Every input holds together, and each has the verdict its place gives it:
// the seeds are sound files of every accepted kind, so that the fuzzer
// starts inside DevIL's loaders rather than at their door, but for those
// named "refused-"; each regression lies in accepted/ or refused/.
TEST(ImageFuzzCorpusTest, EveryCommittedInputHasItsVerdict) {
  std::size_t inputs = 0, refused = 0;
  for (const char* folder : {"image-corpus", "regressions/images/accepted",
                             "regressions/images/refused"}) {
    const std::filesystem::path path = std::filesystem::path(VSC2DDS_FUZZ_DIR) / folder;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name[0] == '.') continue;
      const std::string bytes = readFileBytes(entry.path().string());
      ASSERT_FALSE(bytes.empty()) << entry.path();
      EXPECT_EQ(convertImageInMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size()),
                "")
          << entry.path();
      const bool shouldLoad = std::string(folder) == "image-corpus"
                                  ? name.rfind("refused-", 0) != 0
                                  : std::string(folder).find("accepted") != std::string::npos;
      EXPECT_EQ(inputLoads(bytes), shouldLoad)
          << entry.path() << (shouldLoad ? " is refused" : " is accepted");
      refused += shouldLoad ? 0 : 1;
      ++inputs;
    }
  }
  EXPECT_GE(inputs, 8u);
  EXPECT_GE(refused, 1u);
}
