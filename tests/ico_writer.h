// Test helper: ICO and CUR files of DIB and PNG entries, written out byte by byte.
#ifndef VSC2DDS_TESTS_ICO_WRITER_H_
#define VSC2DDS_TESTS_ICO_WRITER_H_

#include <string>
#include <vector>

#include "byte_writer.h"

// A DIB entry of `width` x `height`: its header, a palette of `palette`
// entries (blue, green, red, 0) where given, its size the colours used,
// then `rows` as stored (from the bottom, each padded), then the AND
// mask's rows where given.
inline std::string dib(unsigned width, unsigned height, unsigned bits, const std::string& palette,
                const std::string& rows, const std::string& mask) {
  std::string b;
  appendLittleEndian(b, 40, 4);
  appendLittleEndian(b, width, 4);
  appendLittleEndian(b, 2 * height, 4);
  appendLittleEndian(b, 1, 2);
  appendLittleEndian(b, bits, 2);
  b += std::string(16, '\0');
  appendLittleEndian(b, palette.size() / 4, 4);  // the colours used
  appendLittleEndian(b, 0, 4);
  return b + palette + rows + mask;
}

// An ICO (type 1) or CUR (type 2) file of `entries`, in order.
inline std::string icoFile(const std::vector<std::string>& entries, unsigned type = 1) {
  std::string b;
  appendLittleEndian(b, 0, 2);
  appendLittleEndian(b, type, 2);
  appendLittleEndian(b, entries.size(), 2);
  std::size_t at = 6 + 16 * entries.size();
  for (const std::string& entry : entries) {
    b += std::string(8, '\0');  // sizes, colours, planes and bits: not read
    appendLittleEndian(b, entry.size(), 4);
    appendLittleEndian(b, at, 4);
    at += entry.size();
  }
  for (const std::string& entry : entries) b += entry;
  return b;
}

#endif  // VSC2DDS_TESTS_ICO_WRITER_H_
