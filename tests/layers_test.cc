// The folders of src/ are layers: a file includes only its own folder's headers and those of the layers below it.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// From the bottom up; the scene and the image side share only common/.
const std::vector<std::string> LAYERS = {"common", "scene",  "format",  "image", "bc",
                                         "decode", "encode", "texture", "app"};

int rankOf(const std::string& folder) {
  for (std::size_t i = 0; i < LAYERS.size(); ++i) {
    if (LAYERS[i] == folder) return static_cast<int>(i);
  }
  return -1;
}

bool isTest(const std::filesystem::path& file) {
  return file.stem().string().size() > 5 &&
         file.stem().string().compare(file.stem().string().size() - 5, 5, "_test") == 0;
}

}  // namespace

TEST(LayersTest, NoSourceIncludesALayerAboveItsOwn) {
  const std::regex include("^#include \"([a-z]+)/[^\"]+\"");
  unsigned files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(VSC2DDS_SOURCE_DIR "/src")) {
    if (!entry.is_regular_file() || isTest(entry.path())) continue;
    const std::string folder = entry.path().parent_path().filename().string();
    const int own = rankOf(folder);
    ASSERT_GE(own, 0) << entry.path() << " lies in no layer";
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const int target = rankOf(match[1]);
      EXPECT_GE(target, 0) << entry.path() << " includes " << line;
      EXPECT_LE(target, own) << entry.path() << " includes a layer above its own: " << line;
      // The image side knows nothing of scenes.
      EXPECT_FALSE(match[1] == "scene" && folder != "scene" && folder != "app")
          << entry.path() << " includes the scene side: " << line;
    }
  }
  EXPECT_GT(files, 40u);
}
