// Paths past MAX_PATH on Windows: an image converts and a scene rewrites at 250 to 320 characters, and no temporary file stays.
#include <windows.h>

#include <string>
#include <vector>

#include "run_tool.h"
#include "scratch.h"
#include "test_images.h"

namespace {

std::wstring wide(const std::string& text) {
  std::wstring out(text.size(), L'\0');
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<unsigned char>(text[i]);
  return out;  // the paths here are ASCII
}

// The long form of an absolute path, which the wide calls take past MAX_PATH.
std::wstring extended(const std::string& path) { return L"\\\\?\\" + wide(path); }

bool existsLong(const std::string& path) {
  return GetFileAttributesW(extended(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names in a folder given by its long form.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((extended(folder) + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name;
    for (const wchar_t* c = found.cFileName; *c != 0; ++c) name += static_cast<char>(*c);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

}  // namespace

using LongPathTest = ScratchTest;

TEST_F(LongPathTest, AnImageConvertsAndASceneRewritesAtEveryLength) {
  // The scratch folder's full Windows form, with backslashes.
  wchar_t full[MAX_PATH];
  ASSERT_GT(GetFullPathNameW(wide(folder_).c_str(), MAX_PATH, full, nullptr), 0u);
  std::string base;
  for (const wchar_t* c = full; *c != 0; ++c) base += *c == L'/' ? '\\' : static_cast<char>(*c);
  writeTestImage(path("small.png"), 8, 8);
  writeGzipFile(path("small.vsc.gz"), "");  // replaced below by a real scene
  for (const std::size_t length : {250u, 259u, 260u, 261u, 320u}) {
    // Folders of at most 100 characters each, then a file name that makes
    // the path `length` characters long.
    std::string folder = base + "\\l" + std::to_string(length);
    ASSERT_TRUE(CreateDirectoryW(extended(folder).c_str(), nullptr)) << length;
    const std::string image = "image.png";
    while (folder.size() + 1 + image.size() < length) {
      const std::size_t room = length - folder.size() - 1 - image.size();
      const std::size_t part = room > 101 ? 100 : room <= 1 ? 0 : room - 1;
      if (part == 0) break;
      folder += "\\" + std::string(part, 'd');
      ASSERT_TRUE(CreateDirectoryW(extended(folder).c_str(), nullptr)) << length;
    }
    const std::string name = std::string(length - folder.size() - 1 - 4, 'i') + ".png";
    const std::string imagePath = folder + "\\" + name;
    ASSERT_EQ(imagePath.size(), length);
    ASSERT_TRUE(CopyFileW(wide(path("small.png")).c_str(), extended(imagePath).c_str(), TRUE)) << length;
    const std::string scenePath = folder + "\\s.vsc.gz";
    ASSERT_TRUE(CopyFileW(wide(VSC2DDS_SOURCE_DIR "/examples/hall.vsc.gz").c_str(),
                          extended(scenePath).c_str(), TRUE))
        << length;

    const ToolRun run = runTool(folder_, {imagePath, scenePath}, "n\ny\n");
    const std::string dds = imagePath.substr(0, imagePath.size() - 4) + ".dds";
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1),
              "File '" + imagePath + "' successfully converted\n")
        << length;
    EXPECT_TRUE(existsLong(dds)) << length;
    EXPECT_TRUE(existsLong(scenePath + ".dds.vsc.gz")) << length << ": " << run.out;
    for (const std::string& left : namesIn(folder)) {
      EXPECT_EQ(left.find(".tmp"), std::string::npos) << length << ": " << left;
    }
  }
}
