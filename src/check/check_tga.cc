// The TGA check: header fields, the colour map, and texels or RLE packets within the file and the image.
#include <cstdint>

#include "check/byte_view.h"
#include "check/image_check.h"

namespace {

const std::size_t HEADER_SIZE = 18;

struct Header {
  std::uint32_t idLength = 0, mapType = 0, imageType = 0, mapFirst = 0, mapLength = 0,
                mapEntryBits = 0, width = 0, height = 0, bits = 0;
};

bool readHeader(const ByteView& view, Header& header) {
  return view.u8(0, header.idLength) && view.u8(1, header.mapType) &&
         view.u8(2, header.imageType) && view.le16(3, header.mapFirst) &&
         view.le16(5, header.mapLength) && view.u8(7, header.mapEntryBits) &&
         view.le16(12, header.width) && view.le16(14, header.height) && view.u8(16, header.bits);
}

bool fieldsAgree(const Header& header) {
  if (header.width == 0 || header.height == 0) return false;  // 16-bit sides: never too large
  const std::uint32_t kind = header.imageType & ~8u;  // RLE adds 8
  switch (kind) {
    case 1:  // colour-mapped: 8-bit indices into a map of 15- to 32-bit entries
      // A map that starts past index 0 is read differently by decoders.
      return header.mapType == 1 && header.bits == 8 && header.mapLength > 0 &&
             header.mapLength <= 256 && header.mapFirst == 0 &&
             // DevIL leaves texels unset behind a map of 16-bit entries.
             (header.mapEntryBits == 15 || header.mapEntryBits == 24 ||
              header.mapEntryBits == 32);
    case 2:  // true colour
      return header.mapType <= 1 && (header.bits == 15 || header.bits == 16 ||
                                     header.bits == 24 || header.bits == 32);
    case 3:  // grey
      return header.mapType <= 1 && (header.bits == 8 || header.bits == 16);
    default: return false;
  }
}

// True when every index of `count` texels at `texels` lies in the map.
bool indicesInMap(const unsigned char* texels, std::size_t count, const Header& header) {
  for (std::size_t i = 0; i < count; ++i) {
    if (texels[i] >= header.mapLength) return false;
  }
  return true;
}

// Walks the RLE packets from `at`: each run or raw packet lies within the
// file and ends inside the image, which the packets fill exactly.
bool packetsFit(const unsigned char* bytes, std::size_t size, std::size_t at,
                const Header& header, std::size_t texelBytes) {
  const bool mapped = (header.imageType & ~8u) == 1;
  std::uint64_t left = std::uint64_t(header.width) * header.height;
  while (left > 0) {
    if (at >= size) return false;
    const unsigned packet = bytes[at++];
    const std::uint64_t count = (packet & 0x7F) + 1;
    if (count > left) return false;
    const std::size_t stored = packet & 0x80 ? texelBytes : count * texelBytes;
    if (size - at < stored) return false;
    if (mapped && !indicesInMap(bytes + at, stored, header)) return false;
    at += stored;
    left -= count;
  }
  return true;
}

}  // namespace

bool tgaIsWellFormed(const unsigned char* bytes, std::size_t size) {
  const ByteView view{bytes, size};
  Header header;
  if (!view.has(0, HEADER_SIZE) || !readHeader(view, header) || !fieldsAgree(header)) return false;
  const std::size_t mapBytes =
      header.mapType == 1 ? std::size_t(header.mapLength) * ((header.mapEntryBits + 7) / 8) : 0;
  const std::size_t dataAt = HEADER_SIZE + header.idLength + mapBytes;
  if (dataAt > size) return false;
  const std::size_t texelBytes = (header.bits + 7) / 8;
  if (header.imageType & 8) return packetsFit(bytes, size, dataAt, header, texelBytes);
  const std::uint64_t texels = std::uint64_t(header.width) * header.height;
  if (texels * texelBytes > size - dataAt) return false;
  return (header.imageType & ~8u) != 1 || indicesInMap(bytes + dataAt, texels, header);
}
