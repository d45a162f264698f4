// The TGA header: its fields, the colour map's size and where the texels start; the TGA check: header fields, the colour map, and texels or RLE packets within the file and the image.
#ifndef VSC2DDS_FORMAT_TGA_HEADER_H_
#define VSC2DDS_FORMAT_TGA_HEADER_H_

#include <cstddef>
#include <cstdint>

#include "format/byte_view.h"

const std::size_t TGA_HEADER_SIZE = 18;
const std::uint32_t TGA_RLE = 8;              // added to the image type
const std::uint32_t TGA_MAPPED = 1;           // image kinds, RLE taken off
const std::uint32_t TGA_TRUE_COLOUR = 2;
const std::uint32_t TGA_GREY = 3;
const std::uint32_t TGA_ALPHA_BITS = 0x0F;    // in the descriptor byte
const std::uint32_t TGA_RIGHT_FIRST = 0x10;
const std::uint32_t TGA_TOP_FIRST = 0x20;

struct TgaHeader {
  std::uint32_t idLength = 0;
  std::uint32_t mapType = 0;     // 1 when a colour map follows the ID
  std::uint32_t imageType = 0;   // kind, plus TGA_RLE when run-length encoded
  std::uint32_t mapFirst = 0;    // index of the map's first entry
  std::uint32_t mapLength = 0;   // entries
  std::uint32_t mapEntryBits = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t bits = 0;        // per texel
  std::uint32_t descriptor = 0;  // alpha bits and origin

  std::uint32_t kind() const { return imageType & ~TGA_RLE; }
  bool rle() const { return (imageType & TGA_RLE) != 0; }
  std::size_t texelBytes() const { return (bits + 7) / 8; }
  std::size_t mapEntryBytes() const { return (mapEntryBits + 7) / 8; }
  std::size_t mapAt() const { return TGA_HEADER_SIZE + idLength; }
  std::size_t mapBytes() const { return mapType == 1 ? mapLength * mapEntryBytes() : 0; }
  std::size_t dataAt() const { return mapAt() + mapBytes(); }
};

// Reads the header at the start of `view`; false when the file is shorter.
bool readTgaHeader(const ByteView& view, TgaHeader& header);

// Returns true for a well-formed TGA file, with what its check read
// (checkImage applies it).
bool checkTga(const unsigned char* bytes, std::size_t size, TgaHeader& header);

#endif  // VSC2DDS_FORMAT_TGA_HEADER_H_
