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
