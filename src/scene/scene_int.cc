// Scene integers: every count, length and version is a signed 32-bit little-endian value.
#include "scene/scene_int.h"

std::int32_t decodeSceneInt(const unsigned char* bytes) {
  const std::uint32_t bits = std::uint32_t(bytes[0]) |
                             std::uint32_t(bytes[1]) << 8 |
                             std::uint32_t(bytes[2]) << 16 |
                             std::uint32_t(bytes[3]) << 24;
  // Converting an out-of-range unsigned value is implementation-defined
  // before C++20, so negative values are built explicitly.
  if (bits <= 0x7FFFFFFFu) return std::int32_t(bits);
  return -std::int32_t(~bits) - 1;
}

void encodeSceneInt(std::int32_t value, unsigned char* bytes) {
  const std::uint32_t bits = std::uint32_t(value);
  bytes[0] = static_cast<unsigned char>(bits);
  bytes[1] = static_cast<unsigned char>(bits >> 8);
  bytes[2] = static_cast<unsigned char>(bits >> 16);
  bytes[3] = static_cast<unsigned char>(bits >> 24);
}
