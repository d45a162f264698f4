// The TGA header: its fields, the colour map's size and where the texels start; the TGA check: header fields, the colour map, and texels or RLE packets within the file and the image.
#include "format/tga_header.h"

#include <cstdint>

#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/texture_side.h"

bool readTgaHeader(const ByteView& view, TgaHeader& h) {
  return view.has(0, TGA_HEADER_SIZE) && view.u8(0, h.idLength) && view.u8(1, h.mapType) &&
         view.u8(2, h.imageType) && view.le16(3, h.mapFirst) && view.le16(5, h.mapLength) &&
         view.u8(7, h.mapEntryBits) && view.le16(12, h.width) && view.le16(14, h.height) &&
         view.u8(16, h.bits) && view.u8(17, h.descriptor);
}

namespace {

bool fieldsAgree(const TgaHeader& header) {
  if (!sidesFit(header.width, header.height)) return false;
  switch (header.kind()) {
    case TGA_MAPPED:  // 8-bit indices into a map of 15-, 24- or 32-bit entries
      // A map that starts past index 0 is read differently by decoders, and
      // 16-bit entries have an alpha bit that no decoder agrees on.
      return header.mapType == 1 && header.bits == 8 && header.mapLength > 0 &&
             header.mapLength <= 256 && header.mapFirst == 0 &&
             (header.mapEntryBits == 15 || header.mapEntryBits == 24 ||
              header.mapEntryBits == 32);
    case TGA_TRUE_COLOUR:
      return header.mapType <= 1 && (header.bits == 15 || header.bits == 16 ||
                                     header.bits == 24 || header.bits == 32);
    case TGA_GREY:  // 8 bits of grey, or grey and alpha in 16
      return header.mapType <= 1 && (header.bits == 8 || header.bits == 16);
    default: return false;
  }
}

// True when every index of `count` texels at `texels` lies in the map.
bool indicesInMap(const unsigned char* texels, std::size_t count, const TgaHeader& header) {
  for (std::size_t i = 0; i < count; ++i) {
    if (texels[i] >= header.mapLength) return false;
  }
  return true;
}

// Walks the RLE packets from `at`: each run or raw packet lies within the
// file and ends inside the image, which the packets fill exactly.
bool packetsFit(const unsigned char* bytes, std::size_t size, std::size_t at,
                const TgaHeader& header) {
  const bool mapped = header.kind() == TGA_MAPPED;
  const std::size_t texelBytes = header.texelBytes();
  const std::uint64_t texels = std::uint64_t(header.width) * header.height;
  for (std::uint64_t filled = 0; filled < texels;) {
    if (at >= size) return false;
    const unsigned packet = bytes[at++];
    const std::uint64_t count = (packet & 0x7F) + 1;
    if (count > texels - filled) return false;
    const std::size_t stored = packet & 0x80 ? texelBytes : count * texelBytes;
    if (size - at < stored) return false;
    if (mapped && !indicesInMap(bytes + at, stored, header)) return false;
    at += stored;
    filled += count;
  }
  return true;
}

}  // namespace

bool checkTga(const unsigned char* bytes, std::size_t size, TgaHeader& header) {
  const ByteView view{bytes, size};
  if (!readTgaHeader(view, header) || !fieldsAgree(header)) return false;
  const std::size_t dataAt = header.dataAt();
  if (dataAt > size) return false;
  if (header.rle()) return packetsFit(bytes, size, dataAt, header);
  const std::uint64_t texels = std::uint64_t(header.width) * header.height;
  if (!declaredFits(texels * header.texelBytes(), size - dataAt, UNCODED)) return false;
  return header.kind() != TGA_MAPPED || indicesInMap(bytes + dataAt, texels, header);
}
