// A buffer's bytes given back to the system as a decode reads them, front to back.
#include <cstdint>

#include "common/memory.h"

void ReleaseAsRead::readUpTo(const unsigned char* upTo) noexcept {
  if (!enabled_ || upTo <= released_ || std::size_t(upTo - released_) < LARGE_BUFFER_BYTES) return;
  releaseMemory(released_, std::size_t(upTo - released_));
  // The span that holds `upTo` is given back once it is read whole.
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(upTo);
  released_ = upTo - (at % LARGE_BUFFER_BYTES);
}
