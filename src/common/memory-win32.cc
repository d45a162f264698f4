// Large buffers on Windows: large pages need a privilege that users lack, so every buffer is the C runtime's.
#include "common/memory.h"

#include <cstdlib>

const bool LARGE_BUFFERS_ON_HUGE_PAGES = false;

void* allocateMemory(std::size_t size) noexcept { return std::malloc(size); }

void freeMemory(void* memory) noexcept { std::free(memory); }

// The C runtime's heap gives back no part of a block: the pages stay until
// the buffer is freed.
void releaseMemory(const void*, std::size_t) noexcept {}

// Pages come at the first write.
void populateMemory(const void*, std::size_t) noexcept {}
