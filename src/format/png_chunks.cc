// The PNG check: every chunk within the file with its CRC-32, IHDR first and sound, IDAT present, IEND at the end.
#include "format/png_chunks.h"

#include <cstring>
#include <zlib.h>

#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/texture_side.h"

namespace {

const std::size_t SIGNATURE_SIZE = 8;
const std::size_t CHUNK_OVERHEAD = 12;  // length, type and CRC
const std::uint32_t MAX_CHUNK_LENGTH = 0x7FFFFFFF;
const std::uint32_t IHDR_LENGTH = 13;
// Covers the zlib header.
const std::uint64_t INFLATE_SLACK = 1 << 16;

bool isType(const unsigned char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// The sample depths PNG allows for each colour type; 0 ends a list.
bool depthIsAllowed(std::uint32_t colourType, std::uint32_t depth) {
  static const std::uint32_t allowed[7][6] = {
      {1, 2, 4, 8, 16, 0}, {0}, {8, 16, 0}, {1, 2, 4, 8, 0}, {8, 16, 0}, {0}, {8, 16, 0}};
  if (colourType > 6) return false;
  for (const std::uint32_t d : allowed[colourType]) {
    if (d == 0) return false;
    if (d == depth) return true;
  }
  return false;
}

std::uint64_t channelsOf(std::uint32_t colourType) {
  switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

struct Header {
  std::uint32_t width = 0, height = 0, depth = 0, colourType = 0;
};

bool readHeader(const ByteView& view, std::size_t at, Header& header) {
  std::uint32_t compression = 0, filter = 0, interlace = 0;
  if (!view.be32(at, header.width) || !view.be32(at + 4, header.height) ||
      !view.u8(at + 8, header.depth) || !view.u8(at + 9, header.colourType) ||
      !view.u8(at + 10, compression) || !view.u8(at + 11, filter) ||
      !view.u8(at + 12, interlace)) {
    return false;
  }
  return sidesFit(header.width, header.height) && depthIsAllowed(header.colourType, header.depth) &&
         compression == 0 && filter == 0 && interlace <= 1;
}

}  // namespace

bool checkPng(const unsigned char* bytes, std::size_t size) {
  const ByteView view{bytes, size};
  if (!view.has(0, SIGNATURE_SIZE) || std::memcmp(bytes, "\x89PNG\r\n\x1a\n", SIGNATURE_SIZE) != 0) {
    return false;
  }
  Header header;
  bool palette = false;
  std::uint64_t compressed = 0;  // IDAT bytes
  std::size_t at = SIGNATURE_SIZE;
  for (bool first = true;; first = false) {
    std::uint32_t length = 0, stored = 0;
    if (!view.be32(at, length) || length > MAX_CHUNK_LENGTH ||
        !view.has(at, CHUNK_OVERHEAD + std::size_t(length)) ||
        !view.be32(at + 8 + length, stored)) {
      return false;
    }
    const unsigned char* type = bytes + at + 4;
    const uLong crc = crc32(crc32(0, Z_NULL, 0), type, static_cast<uInt>(length + 4));
    if (crc != stored) return false;
    if (first != isType(type, "IHDR")) return false;
    if (first && (length != IHDR_LENGTH || !readHeader(view, at + 8, header))) return false;
    if (isType(type, "PLTE")) palette = true;
    if (isType(type, "IDAT")) compressed += length;
    at += CHUNK_OVERHEAD + length;
    if (isType(type, "IEND")) break;
  }
  if (compressed == 0 || (header.colourType == 3 && !palette)) return false;
  // The filtered rows the IDAT data must inflate to, each led by its filter
  // byte; interlacing adds less than a row per pass.
  const std::uint64_t rowBytes =
      (std::uint64_t(header.width) * channelsOf(header.colourType) * header.depth + 7) / 8;
  const std::uint64_t raw = std::uint64_t(header.height) * (rowBytes + 1);
  return declaredFits(raw, compressed, DEFLATE_MOST_EXPANSION, INFLATE_SLACK);
}
