// Test helper: PNG files DevIL cannot write itself: paletted with a transparency chunk, 16-bit RGBA, and any layout from its parts.
#include "png_writer.h"

#include <zlib.h>

#include "scratch.h"

namespace {

// Takes the highest of the low 32 bits first, by shifts of 24, 16, 8 and 0: 258 becomes the bytes
// 0, 0, 1, 2.
std::string bigEndian(unsigned long value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (24 - 8 * i));
  return bytes;
}

// The length counts the data alone, while the CRC covers the type and the data. An empty IEND
// chunk thus has length 0 and a CRC over its four letters.
std::string chunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                          static_cast<uInt>(body.size()));
  return bigEndian(data.size()) + body + bigEndian(crc);
}

std::string deflated(const std::string& raw) {
  // The buffer starts at zlib's worst-case size, so even data that does not shrink fits. `size`
  // goes in as the capacity and comes back as the bytes used, to which the string is then cut.
  std::string compressed(compressBound(raw.size()), '\0');
  uLongf size = compressed.size();
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(&compressed[0]), &size,
                     reinterpret_cast<const Bytef*>(raw.data()), raw.size()),
            Z_OK);
  compressed.resize(size);
  return compressed;
}

std::string pngFile(const std::string& header, const std::string& chunks) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunks +
         chunk("IEND", "");
}

}  // namespace

void writePalettedPng(const std::string& path, unsigned width, unsigned height,
                      const std::vector<unsigned char>& indices,
                      const std::vector<PaletteEntry>& palette) {
  std::string header = bigEndian(width) + bigEndian(height);
  // The length is given explicitly because the literal holds zero bytes; without it the string
  // would end after the first two. With the two sides before it, the header comes to 13 bytes.
  header += std::string("\x08\x03\x00\x00\x00", 5);  // depth 8, paletted
  std::string colours;
  std::string alphas;
  for (const PaletteEntry& entry : palette) {
    colours += {static_cast<char>(entry.red), static_cast<char>(entry.green),
                static_cast<char>(entry.blue)};
    // Colours and alphas grow in step, so entry i of the tRNS chunk belongs to entry i of PLTE,
    // even where the alpha is opaque.
    alphas += static_cast<char>(entry.alpha);
  }
  std::string raw;
  for (unsigned y = 0; y < height; ++y) {
    // Each row is one byte longer than its indices: a 4x2 image gives 10 raw bytes. `indices` must
    // hold at least width times height values, as nothing checks it here.
    raw += '\0';  // no row filter
    raw.append(reinterpret_cast<const char*>(indices.data()) + y * width, width);
  }
  // The order matters to a PNG reader: the palette comes before its transparency, and both before
  // the image data.
  writeFileBytes(path, pngFile(header, chunk("PLTE", colours) + chunk("tRNS", alphas) +
                                           chunk("IDAT", deflated(raw))));
}

void writeRgba16Png(const std::string& path, unsigned width, unsigned height,
                    const std::vector<unsigned short>& rgba) {
  std::string header = bigEndian(width) + bigEndian(height);
  header += std::string("\x10\x06\x00\x00\x00", 5);  // depth 16, RGBA
  std::string raw;
  for (unsigned y = 0; y < height; ++y) {
    raw += '\0';  // no row filter
    for (unsigned i = 0; i < width * 4; ++i) {
      const unsigned short sample = rgba[std::size_t(y) * width * 4 + i];
      // PNG stores samples with the high byte first, whatever the machine's own order: 0x1234 is
      // written as 0x12, 0x34.
      raw += static_cast<char>(sample >> 8);
      raw += static_cast<char>(sample & 0xFF);
    }
  }
  writeFileBytes(path, pngFile(header, chunk("IDAT", deflated(raw))));
}

std::string pngChunk(const std::string& type, const std::string& data) { return chunk(type, data); }

std::string pngFileOf(unsigned width, unsigned height, unsigned depth, unsigned colourType,
                      bool interlaced, const std::string& chunks, const std::string& rows) {
  std::string header = bigEndian(width) + bigEndian(height);
  // The two zeros are the compression and filter methods, for which PNG defines no other value.
  // Depth and colour type go in unchecked, so a test can ask for any pairing.
  header += {static_cast<char>(depth), static_cast<char>(colourType), 0, 0,
             static_cast<char>(interlaced ? 1 : 0)};
  // Unlike the two writers above, this one adds no filter bytes: `rows` is deflated exactly as
  // passed. A palette in `chunks` lands before the image data, as it must.
  return pngFile(header, chunks + chunk("IDAT", deflated(rows)));
}
