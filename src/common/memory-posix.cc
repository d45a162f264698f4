// Large buffers on POSIX systems: aligned to huge pages and, on Linux, advised onto them.
#include "common/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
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

void releaseMemory(const void* from, std::size_t size) noexcept {
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(from);
  const std::uintptr_t begin = (at + LARGE_BUFFER_BYTES - 1) / LARGE_BUFFER_BYTES * LARGE_BUFFER_BYTES;
  const std::uintptr_t end = (at + size) / LARGE_BUFFER_BYTES * LARGE_BUFFER_BYTES;
  // Advice only: where it fails the memory stays, as without it.
  if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

void populateMemory(const void* from, std::size_t size) noexcept {
#ifdef MADV_POPULATE_WRITE
  static const long PAGE = sysconf(_SC_PAGESIZE);
  // Without the page size the start cannot be rounded to a page: the pages
  // come at the first write, as without the advice.
  if (PAGE <= 0 || size == 0) return;
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(from);
  const std::uintptr_t begin = at / std::uintptr_t(PAGE) * std::uintptr_t(PAGE);
  // Advice only: where it fails the pages come at the first write, as without it.
  (void)madvise(reinterpret_cast<void*>(begin), at + size - begin, MADV_POPULATE_WRITE);
#else
  (void)from;
  (void)size;
#endif
}
