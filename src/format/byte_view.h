// Bounded little- and big-endian reads from a file held in memory, and little-endian stores into one.
#ifndef VSC2DDS_FORMAT_BYTE_VIEW_H_
#define VSC2DDS_FORMAT_BYTE_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <vector>

// A span of bytes whose reads fail, rather than run past the end, when the
// field asked for is not all there.
struct ByteView {
  const unsigned char* bytes;
  std::size_t size;

  bool has(std::size_t at, std::size_t count) const {
    return at <= size && count <= size - at;
  }
  bool u8(std::size_t at, std::uint32_t& value) const {
    if (!has(at, 1)) return false;
    value = bytes[at];
    return true;
  }
  bool le16(std::size_t at, std::uint32_t& value) const {
    if (!has(at, 2)) return false;
    value = bytes[at] | std::uint32_t(bytes[at + 1]) << 8;
    return true;
  }
  bool le32(std::size_t at, std::uint32_t& value) const {
    if (!has(at, 4)) return false;
    value = bytes[at] | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
            std::uint32_t(bytes[at + 3]) << 24;
    return true;
  }
  bool le64(std::size_t at, std::uint64_t& value) const {
    if (!has(at, 8)) return false;
    value = 0;
    for (int b = 7; b >= 0; --b) value = value << 8 | bytes[at + b];
    return true;
  }
  bool be16(std::size_t at, std::uint32_t& value) const {
    if (!has(at, 2)) return false;
    value = std::uint32_t(bytes[at]) << 8 | bytes[at + 1];
    return true;
  }
  bool be32(std::size_t at, std::uint32_t& value) const {
    if (!has(at, 4)) return false;
    value = std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
            std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    return true;
  }
};

// Stores `value` little-endian at `at`, which must leave room for 4 bytes.
inline void putLe32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

#endif  // VSC2DDS_FORMAT_BYTE_VIEW_H_
