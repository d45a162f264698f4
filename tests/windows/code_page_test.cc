// The embedded manifest: narrow strings are UTF-8 wherever Windows honours activeCodePage.
#include <windows.h>

#include <cstdio>
#include <string>

#include "scratch.h"

using CodePageTest = ScratchTest;

TEST_F(CodePageTest, TheManifestAsksForUtf8) {
  // Windows 10 1903 and later honour the manifest; older ones and Wine keep
  // their ANSI code page, which the test reports rather than fails on.
  const UINT codePage = GetACP();
  std::printf("active code page: %u\n", codePage);
  if (codePage != CP_UTF8) GTEST_SKIP() << "this Windows ignores activeCodePage (ACP " << codePage << ")";
  // With UTF-8 active, a narrow path holds any name.
  const std::string name = path("w\xC3\xA4nd \xE2\x82\xAC.txt");  // "wänd €.txt"
  FILE* file = std::fopen(name.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_GE(std::fputs("scene", file), 0);
  std::fclose(file);
  // The same bytes name the same file for the wide API.
  wchar_t wide[MAX_PATH];
  ASSERT_GT(MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, wide, MAX_PATH), 0);
  EXPECT_NE(GetFileAttributesW(wide), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(DeleteFileW(wide));
}
