// Test helper: little- and big-endian integers put into the bytes of a file being made.
#ifndef VSC2DDS_TESTS_BYTE_WRITER_H_
#define VSC2DDS_TESTS_BYTE_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// Puts the `size` bytes of `value` at `at`, lowest first, the bytes grown
// to hold them where they end before; bytes past the eighth are 0.
inline void putLittleEndian(std::string& bytes, std::size_t at, std::uint64_t value, int size = 4) {
  if (bytes.size() < at + size) bytes.resize(at + size, '\0');
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(i < 8 ? value >> (8 * i) : 0);
}
// Returns the bytes `values`, each 0 to 255, as a string.
inline std::string bytesOf(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}
inline void appendLittleEndian(std::string& bytes, std::uint64_t value, int size = 4) {
  putLittleEndian(bytes, bytes.size(), value, size);
}

// The same, highest byte first.
inline void putBigEndian(std::string& bytes, std::size_t at, std::uint64_t value, int size = 4) {
  if (bytes.size() < at + size) bytes.resize(at + size, '\0');
  for (int i = 0; i < size; ++i) {
    const int shift = 8 * (size - 1 - i);
    bytes[at + i] = static_cast<char>(shift < 64 ? value >> shift : 0);
  }
}
inline void appendBigEndian(std::string& bytes, std::uint64_t value, int size = 4) {
  putBigEndian(bytes, bytes.size(), value, size);
}

#endif  // VSC2DDS_TESTS_BYTE_WRITER_H_
