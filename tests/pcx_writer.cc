// Test helper: PCX files written by hand, header and run-length data.
#include "pcx_writer.h"

#include "byte_writer.h"

std::string pcxHeader(unsigned width, unsigned height, unsigned bits, unsigned planes,
                      unsigned lineBytes, const std::string& headerPalette) {
  std::string bytes(128, '\0');
  bytes[0] = 0x0A;
  bytes[1] = 5;
  bytes[2] = 1;
  bytes[3] = static_cast<char>(bits);
  putLittleEndian(bytes, 8, width - 1, 2);  // the window: 0..width-1 by 0..height-1
  putLittleEndian(bytes, 10, height - 1, 2);
  bytes.replace(16, headerPalette.size(), headerPalette);
  bytes[65] = static_cast<char>(planes);
  putLittleEndian(bytes, 66, lineBytes, 2);
  putLittleEndian(bytes, 68, 1, 2);  // colour or grey: no reader here looks
  return bytes;
}

std::string pcxRunsOf(const std::string& line) {
  std::string runs;
  for (const char c : line) {
    if (static_cast<unsigned char>(c) >= 0xC0) runs += '\xC1';
    runs += c;
  }
  return runs;
}
