// Test helper: GIF files written byte by byte, their LZW streams coded without compression.
#include "gif_writer.h"

#include <algorithm>

#include "byte_writer.h"

namespace {

// The flags' size field of a table of `entries` (2 << size of them).
unsigned tableSize(std::size_t entries) {
  // Rounds up to the next power of two: 4 entries give 1, 5 give 2, and 0 to 2 give 0.
  unsigned size = 0;
  while ((std::size_t(2) << size) < entries) ++size;
  return size;
}

// Writes no padding, so the count must be the power of two that the size field announces.
std::string tableBytes(const std::vector<std::uint32_t>& table) {
  std::string bytes;
  for (std::uint32_t entry : table) {
    bytes += static_cast<char>(entry >> 16);
    bytes += static_cast<char>(entry >> 8);
    bytes += static_cast<char>(entry);
  }
  return bytes;
}

}  // namespace

// Indices must lie below the clear code, and the minimum code size must be at least 2. With 2, the
// indices 0, 1, 2 become the 3-bit codes 4, 0, 1, 4, 2, 5.
std::string gifLzwStream(const std::vector<unsigned>& indices, unsigned minimumCodeSize) {
  const unsigned clear = 1u << minimumCodeSize, end = clear + 1, width = minimumCodeSize + 1;
  std::vector<unsigned> codes = {clear};
  // After a clear, each code adds a table entry from the second code on:
  // clear again before the table reaches the next width.
  unsigned sinceClear = 0;
  for (unsigned index : indices) {
    // For size 2 the limit is 8 - 4 - 2 = 2 indices. A third would fill entry 7, and the decoder
    // would then read 4-bit codes.
    if (sinceClear == (1u << width) - clear - 2) {
      codes.push_back(clear);
      sinceClear = 0;
    }
    codes.push_back(index);
    ++sinceClear;
  }
  codes.push_back(end);
  std::string data;
  std::uint32_t bits = 0;
  unsigned count = 0;
  for (unsigned code : codes) {
    // Codes are packed from the low bit up, so one can straddle two bytes; the six codes above
    // become 44 A8 02.
    bits |= code << count;
    count += width;
    while (count >= 8) {
      data += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) data += static_cast<char>(bits);
  std::string stream(1, static_cast<char>(minimumCodeSize));
  // A sub-block's length is one byte, so 600 bytes split into 255, 255 and 90.
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::string block = data.substr(at, 255);
    stream += static_cast<char>(block.size());
    stream += block;
  }
  return stream + '\0';
}

std::string gifFile(unsigned screenWidth, unsigned screenHeight,
                    const std::vector<std::uint32_t>& globalTable, unsigned background,
                    const GifFrame& frame) {
  std::string bytes = "GIF89a";
  appendLittleEndian(bytes, screenWidth, 2);
  appendLittleEndian(bytes, screenHeight, 2);
  // The low three bits hold the table size: 256 entries give 0xF7.
  bytes += static_cast<char>(globalTable.empty() ? 0 : 0x80 | 0x70 | tableSize(globalTable.size()));
  bytes += static_cast<char>(background);
  bytes += '\0';
  bytes += tableBytes(globalTable);
  if (frame.transparent >= 0) {
    // The length is given because the block contains zero bytes. Flag 01 marks the index that
    // follows as transparent.
    bytes += std::string("\x21\xF9\x04\x01\0\0", 6);
    bytes += static_cast<char>(frame.transparent);
    bytes += '\0';
  }
  bytes += '\x2C';
  appendLittleEndian(bytes, frame.left, 2);
  appendLittleEndian(bytes, frame.top, 2);
  appendLittleEndian(bytes, frame.width, 2);
  appendLittleEndian(bytes, frame.height, 2);
  bytes += static_cast<char>((frame.localTable.empty() ? 0 : 0x80 | tableSize(frame.localTable.size())) |
                             (frame.interlaced ? 0x40 : 0));
  bytes += tableBytes(frame.localTable);
  // A local table replaces the global one for this frame, so it alone sets the code size.
  const std::size_t entries = frame.localTable.empty() ? globalTable.size() : frame.localTable.size();
  // Two entries need one bit, but GIF's smallest code size is 2; 256 entries give 8.
  const unsigned minimum = std::max(2u, tableSize(entries) + 1);
  bytes += gifLzwStream(frame.indices, minimum);
  return bytes + '\x3B';
}
