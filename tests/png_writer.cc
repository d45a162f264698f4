// Test helper: paletted PNG files with a transparency chunk, which DevIL cannot write itself.
#include "png_writer.h"

#include <zlib.h>

#include "scratch.h"

namespace {

std::string bigEndian(unsigned long value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (24 - 8 * i));
  return bytes;
}

std::string chunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                          static_cast<uInt>(body.size()));
  return bigEndian(data.size()) + body + bigEndian(crc);
}

}  // namespace

void writePalettedPng(const std::string& path, unsigned width, unsigned height,
                      const std::vector<unsigned char>& indices,
                      const std::vector<PaletteEntry>& palette) {
  std::string header = bigEndian(width) + bigEndian(height);
  header += std::string("\x08\x03\x00\x00\x00", 5);  // depth 8, paletted
  std::string colours;
  std::string alphas;
  for (const PaletteEntry& entry : palette) {
    colours += {static_cast<char>(entry.red), static_cast<char>(entry.green),
                static_cast<char>(entry.blue)};
    alphas += static_cast<char>(entry.alpha);
  }
  std::string raw;
  for (unsigned y = 0; y < height; ++y) {
    raw += '\0';  // no row filter
    raw.append(reinterpret_cast<const char*>(indices.data()) + y * width, width);
  }
  std::string compressed(compressBound(raw.size()), '\0');
  uLongf size = compressed.size();
  ASSERT_EQ(compress(reinterpret_cast<Bytef*>(&compressed[0]), &size,
                     reinterpret_cast<const Bytef*>(raw.data()), raw.size()),
            Z_OK);
  compressed.resize(size);
  writeFileBytes(path, std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
                           chunk("PLTE", colours) + chunk("tRNS", alphas) +
                           chunk("IDAT", compressed) + chunk("IEND", ""));
}
