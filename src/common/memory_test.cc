// Tests of the memory for large buffers: whole at every size, and on Linux aligned and marked for huge pages from the large size on.
#include "common/memory.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

#ifdef __linux__
// The VmFlags line of the mapping of this process that holds `address`, as
// /proc/self/smaps gives it, or "" where there is none.
std::string vmFlagsAt(const void* address) {
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    if (line.rfind("VmFlags:", 0) == 0) {
      if (inside) return line;
      continue;
    }
    const std::size_t dash = line.find('-'), space = line.find(' ');
    if (line.empty() || !std::isxdigit(static_cast<unsigned char>(line[0])) ||
        dash == std::string::npos || space == std::string::npos || dash > space) {
      continue;  // a field of the mapping above
    }
    const std::uintptr_t start = std::stoull(line.substr(0, dash), nullptr, 16);
    const std::uintptr_t end = std::stoull(line.substr(dash + 1, space - dash - 1), nullptr, 16);
    inside = start <= at && at < end;
  }
  return "";
}
#endif

}  // namespace

TEST(MemoryTest, BuffersAreWholeAndLargeOnesLieOnHugePagesWhereTheSystemHasThem) {
  const std::size_t sizes[] = {1, LARGE_BUFFER_BYTES - 1, LARGE_BUFFER_BYTES,
                               3 * LARGE_BUFFER_BYTES + 12345};
  for (const std::size_t size : sizes) {
    unsigned char* memory = static_cast<unsigned char*>(allocateMemory(size));
    ASSERT_NE(memory, nullptr) << size;
    std::memset(memory, 0xA5, size);
    EXPECT_EQ(memory[0], 0xA5) << size;
    EXPECT_EQ(memory[size - 1], 0xA5) << size;
    if (LARGE_BUFFERS_ON_HUGE_PAGES && size >= LARGE_BUFFER_BYTES) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % LARGE_BUFFER_BYTES, 0u) << size;
#ifdef __linux__
      const std::string flags = vmFlagsAt(memory);
      EXPECT_NE((flags + " ").find(" hg "), std::string::npos) << size << ": " << flags;
#endif
    }
    freeMemory(memory);
  }
  freeMemory(nullptr);
}

// A decode that reads a buffer front to back gives back the whole spans it
// has read, and keeps the span it is in and every byte after; with nothing
// to give back, or not enabled, every byte stays.
TEST(MemoryTest, ReleaseAsReadGivesBackOnlyWholeSpansItHasRead) {
  const std::size_t size = 4 * LARGE_BUFFER_BYTES;
  auto* buffer = static_cast<unsigned char*>(allocateMemory(size));
  ASSERT_NE(buffer, nullptr);
  std::memset(buffer, 1, size);
  const auto onesFrom = [&](std::size_t from) {
    for (std::size_t i = from; i < size; i += 4096) {
      if (buffer[i] != 1) return false;
    }
    return true;
  };
  ReleaseAsRead kept(buffer, false);
  kept.readUpTo(buffer + size);
  EXPECT_TRUE(onesFrom(0));
  ReleaseAsRead release(buffer, true);
  release.readUpTo(buffer + LARGE_BUFFER_BYTES - 1);  // not one whole span
  EXPECT_TRUE(onesFrom(0));
  release.readUpTo(buffer + 2 * LARGE_BUFFER_BYTES + 100);
  EXPECT_TRUE(onesFrom(2 * LARGE_BUFFER_BYTES));
#ifdef __linux__
  // Given back: the first two spans read as zeros.
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[2 * LARGE_BUFFER_BYTES - 1], 0);
#endif
  release.readUpTo(buffer + 3 * LARGE_BUFFER_BYTES);  // the third, read whole now
  EXPECT_TRUE(onesFrom(3 * LARGE_BUFFER_BYTES));
#ifdef __linux__
  EXPECT_EQ(buffer[2 * LARGE_BUFFER_BYTES + 100], 0);
#endif
  freeMemory(buffer);
}

TEST(MemoryTest, PopulatingKeepsWhatTheBytesHold) {
  // Bytes already written and bytes not yet touched, from an odd start.
  const std::size_t size = 3 * LARGE_BUFFER_BYTES + 12345;
  unsigned char* buffer = static_cast<unsigned char*>(allocateMemory(size));
  ASSERT_NE(buffer, nullptr);
  for (std::size_t i = 0; i < LARGE_BUFFER_BYTES; ++i) buffer[i] = static_cast<unsigned char>(i * 7);
  populateMemory(buffer + 5, size - 5);
  populateMemory(buffer, 0);
  for (std::size_t i = 0; i < LARGE_BUFFER_BYTES; ++i) {
    ASSERT_EQ(buffer[i], static_cast<unsigned char>(i * 7)) << "byte " << i;
  }
  for (std::size_t i = LARGE_BUFFER_BYTES; i < size; i += 4096) buffer[i] = 1;  // writable
  freeMemory(buffer);
}
