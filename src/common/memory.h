// Memory for the large buffers of texels and files, on huge pages where the system gives them.
#ifndef VSC2DDS_COMMON_MEMORY_H_
#define VSC2DDS_COMMON_MEMORY_H_

#include <cstddef>

// From this size on a buffer is worth huge pages: a 4096x4096 texture faults
// in 16,384 small pages, or 32 huge ones.
const std::size_t LARGE_BUFFER_BYTES = std::size_t(2) << 20;

// Returns memory for `size` bytes, unset, that freeMemory releases; null when
// none is left. Buffers of LARGE_BUFFER_BYTES or more are aligned to huge
// pages and, on Linux, marked for them (transparent huge pages, where the
// system allows them for marked memory); the bytes are the same either way.
void* allocateMemory(std::size_t size) noexcept;

// Releases memory of allocateMemory; null does nothing.
void freeMemory(void* memory) noexcept;

// Gives the system back the memory of the whole spans of LARGE_BUFFER_BYTES,
// aligned as large buffers are, among the `size` bytes at `from`: part of a
// buffer of allocateMemory that is not read there again (its bytes there
// read as zeros if it is), so that a file decoded front to back does not
// stay whole beside its texels. Does nothing on systems that cannot give
// back part of a buffer (Windows).
void releaseMemory(const void* from, std::size_t size) noexcept;

// Has the system give the `size` bytes at `from`, part of a buffer of
// allocateMemory, the memory they will need, without changing what they
// hold, so that the thread that writes them first does not stop to wait
// for each page to be cleared. Other threads may write them meanwhile.
// Does nothing where the system cannot (Windows, Linux before 5.14).
void populateMemory(const void* from, std::size_t size) noexcept;

// Gives back a buffer's bytes as a decode reads them, front to back, a span
// of LARGE_BUFFER_BYTES at a time.
class ReleaseAsRead {
 public:
  // From `from` on, in a buffer of allocateMemory; nothing is given back
  // unless `enabled` (bytes that their owner keeps).
  ReleaseAsRead(const unsigned char* from, bool enabled) : released_(from), enabled_(enabled) {}
  // The bytes before `upTo` are read and will not be read again.
  void readUpTo(const unsigned char* upTo) noexcept;

 private:
  const unsigned char* released_;
  bool enabled_;
};

// True where allocateMemory does more than the C runtime's malloc, so that
// handing it to a library for its buffers gains something.
extern const bool LARGE_BUFFERS_ON_HUGE_PAGES;

#endif  // VSC2DDS_COMMON_MEMORY_H_
