// Tests of safe file replacement: the target holds the old file or the whole new one, never a part.
#include "common/replace_file.h"

#include <filesystem>

#include "scratch.h"

using ReplaceFileTest = ScratchTest;

TEST_F(ReplaceFileTest, CreatesAndReplacesTheTargetLeavingNoTemporaryFile) {
  const std::string target = path("wall.dds");
  ASSERT_TRUE(writeFileReplacing(target, "first", 5));
  EXPECT_EQ(readFileBytes(target), "first");
  ASSERT_TRUE(writeFileReplacing(target, "second!", 7));
  EXPECT_EQ(readFileBytes(target), "second!");
  EXPECT_EQ(folderNames(), std::vector<std::string>{"wall.dds"});
}

TEST_F(ReplaceFileTest, SkipsTemporaryNamesThatAreTaken) {
  const std::string target = path("wall.dds");
  writeFileBytes(target + ".0.tmp", "left by a killed run");
  ASSERT_TRUE(writeFileReplacing(target, "new", 3));
  EXPECT_EQ(readFileBytes(target), "new");
  EXPECT_EQ(readFileBytes(target + ".0.tmp"), "left by a killed run");
}

TEST_F(ReplaceFileTest, FailsWithoutTouchingAnythingWhenTheTargetCannotBeReplaced) {
  // A directory cannot be replaced by a file.
  std::filesystem::create_directory(path("wall.dds"));
  writeFileBytes(path("wall.dds/inside"), "kept");
  EXPECT_FALSE(writeFileReplacing(path("wall.dds"), "new", 3));
  EXPECT_EQ(readFileBytes(path("wall.dds/inside")), "kept");
  EXPECT_EQ(folderNames(), std::vector<std::string>{"wall.dds"});

  EXPECT_FALSE(writeFileReplacing(path("missing/wall.dds"), "new", 3));
}
