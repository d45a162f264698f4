// Tests of safe file replacement: the target holds the old file or the whole new one, never a part.
#include "common/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "common/files.h"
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

TEST_F(ReplaceFileTest, SkipsTemporaryNamesThatAreTakenHoweverMany) {
  const std::string target = path("wall.dds");
  // More leftovers of killed runs than a run tries names.
  for (int i = 0; i < 150; ++i) {
    writeFileBytes(target + "." + std::to_string(i) + ".tmp", "left by a killed run");
  }
  for (int run = 0; run < 20; ++run) {
    const std::string content = "new " + std::to_string(run);
    ASSERT_TRUE(writeFileReplacing(target, content.data(), content.size())) << "run " << run;
  }
  EXPECT_EQ(readFileBytes(target), "new 19");
  for (int i = 0; i < 150; ++i) {
    EXPECT_EQ(readFileBytes(target + "." + std::to_string(i) + ".tmp"), "left by a killed run") << i;
  }
  EXPECT_EQ(folderNames().size(), 151u);
}

TEST_F(ReplaceFileTest, APendingFileTakesTheTargetsPlaceOnlyWhenCommitted) {
  const std::string target = path("hall.vsc.gz");
  writeFileBytes(target, "old");
  std::string created;
  const auto create = [&created](const std::string& name) {
    FILE* file = createExclusively(name);
    if (file == nullptr) return false;
    std::fputs("new", file);
    std::fclose(file);
    created = name;
    return true;
  };
  {
    PendingFile pending(target, create);
    ASSERT_TRUE(pending.created());
    EXPECT_EQ(created, target + ".0.tmp");
    EXPECT_TRUE(fileExists(created));
  }
  EXPECT_EQ(folderNames(), std::vector<std::string>{"hall.vsc.gz"});  // not committed
  EXPECT_EQ(readFileBytes(target), "old");
  {
    PendingFile pending(target, create);
    EXPECT_TRUE(pending.commit());
    EXPECT_FALSE(pending.commit());
  }
  EXPECT_EQ(folderNames(), std::vector<std::string>{"hall.vsc.gz"});
  EXPECT_EQ(readFileBytes(target), "new");

  PendingFile nowhere(path("missing/hall.vsc.gz"), create);
  EXPECT_FALSE(nowhere.created());
  EXPECT_FALSE(nowhere.commit());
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

// The interrupt handler removes the file a write has open: Windows allows
// that only for a file shared for deletion.
TEST_F(ReplaceFileTest, AFileBeingWrittenCanBeRemovedWhileItIsOpen) {
  const std::string name = path("open.tmp");
  FILE* file = createExclusively(name);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite("partial", 1, 7, file), 7u);
  ASSERT_EQ(std::fflush(file), 0);
  EXPECT_EQ(std::remove(name.c_str()), 0) << "a file being written could not be removed";
  std::fclose(file);
  EXPECT_FALSE(std::filesystem::exists(name));
  // A taken name says so, as the temporary names rely on.
  FILE* first = createExclusively(path("taken.tmp"));
  ASSERT_NE(first, nullptr);
  errno = 0;
  EXPECT_EQ(createExclusiveDescriptor(path("taken.tmp")), -1);
  EXPECT_EQ(errno, EEXIST);
  std::fclose(first);
}
