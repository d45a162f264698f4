// Windows console and file-size behaviour under the real C runtime: a console's code page left as it was, and paths of files past 2 GiB.
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/console.h"
#include "common/files.h"
#include "scratch.h"

TEST(ConsoleTest, AConsoleKeepsTheCodePageItsUserSet) {
  // A console of the test's own, as a drop onto the executable opens one.
  if (!AllocConsole() && GetLastError() != ERROR_ACCESS_DENIED) {
    GTEST_SKIP() << "no console can be opened here";
  }
  DWORD mode = 0;
  const HANDLE original = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) {
    GTEST_SKIP() << "this Windows gives no console handle";
  }
  SetConsoleOutputCP(850);
  SetStdHandle(STD_OUTPUT_HANDLE, console);
  writeText(stdout, "gr\xC3\xB6\xC3\x9Fe\n");
  const UINT after = GetConsoleOutputCP();
  SetStdHandle(STD_OUTPUT_HANDLE, original);
  CloseHandle(console);
  EXPECT_EQ(after, 850u);
}

using BigFileTest = ScratchTest;

TEST_F(BigFileTest, AFileOfThreeGibibytesExists) {
  const std::string name = path("big.vsc.gz");
  const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD returned = 0;
  // Sparse where the file system allows, so that no 3 GiB are written.
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER size;
  size.QuadPart = 3LL << 30;
  ASSERT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file));
  CloseHandle(file);

  EXPECT_TRUE(pathExists(name));
  std::uint64_t bytes = 0;
  EXPECT_TRUE(fileSizeOf(name, bytes));
  EXPECT_EQ(bytes, 3ull << 30);
  EXPECT_FALSE(pathExists(path("missing.vsc.gz")));
  struct stat narrow;
  const int result = stat(name.c_str(), &narrow);
  std::printf("plain stat: %d, size %ld; pathExists sees the whole file\n", result,
              static_cast<long>(narrow.st_size));
  DeleteFileA(name.c_str());
}
