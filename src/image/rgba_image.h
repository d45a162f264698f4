// One level of a texture in the tool's own memory: 8-bit RGBA texels, the top row first.
#ifndef VSC2DDS_IMAGE_RGBA_IMAGE_H_
#define VSC2DDS_IMAGE_RGBA_IMAGE_H_

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "common/memory.h"

// An allocator whose vectors leave new elements as the allocation found
// them, so that bytes written next are not zeroed first. A vector of it
// zeroes only where asked to (assign(n, 0), resize(n, 0)). Large vectors lie
// on huge pages where the system gives them (common/memory.h).
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <typename U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
    void* memory = allocateMemory(n * sizeof(T));
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, std::size_t) noexcept { freeMemory(memory); }
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};
using UninitializedBytes = std::vector<unsigned char, UninitializedAllocator<unsigned char>>;

struct RgbaImage {
  unsigned width = 0;
  unsigned height = 0;
  // width * height * 4 bytes, rows without padding; resize leaves new
  // bytes unset, for the level's maker to write.
  UninitializedBytes texels;
};

// A face of a texture: its top level, then each mipmap level below it.
using MipChain = std::vector<RgbaImage>;

#endif  // VSC2DDS_IMAGE_RGBA_IMAGE_H_
