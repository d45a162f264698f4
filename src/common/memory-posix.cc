// Large buffers on POSIX systems: aligned to huge pages and, on Linux, advised onto them.
#include "common/memory.h"

#include <sys/mman.h>

#include <cstdlib>

const bool LARGE_BUFFERS_ON_HUGE_PAGES = true;

void* allocateMemory(std::size_t size) noexcept {
  if (size < LARGE_BUFFER_BYTES) return std::malloc(size);
  void* memory = nullptr;
  if (posix_memalign(&memory, LARGE_BUFFER_BYTES, size) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
  // Advice only: where the system keeps huge pages off, or has none free,
  // the buffer is made of small pages, as without it.
  (void)madvise(memory, size, MADV_HUGEPAGE);
#endif
  return memory;
}

void freeMemory(void* memory) noexcept { std::free(memory); }
