// The BMP file and info headers: the fields that decide the layout, and the bit masks; the BMP check: file and info headers, palette and bit masks, and rows or RLE runs within the file and the image.
#ifndef VSC2DDS_FORMAT_BMP_HEADER_H_
#define VSC2DDS_FORMAT_BMP_HEADER_H_

#include <cstddef>
#include <cstdint>

#include "format/byte_view.h"
#include "format/masks.h"

const std::size_t BMP_FILE_HEADER_SIZE = 14;
const std::size_t BMP_FILE_SIZE_AT = 2;
const std::size_t BMP_DATA_OFFSET_AT = 10;
const std::size_t BMP_INFO_AT = 14;
const std::size_t BMP_COLOURS_USED_AT = BMP_INFO_AT + 32;
const std::uint32_t BMP_CORE_HEADER_SIZE = 12;  // OS/2
const std::uint32_t BMP_INFO_SIZE = 40;
const std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;

struct BmpInfo {
  std::uint32_t dataOffset = 0;
  std::uint32_t headerSize = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;  // the number of rows, whichever way they run
  bool topFirst = false;     // the stored height was negative
  std::uint32_t bitCount = 0;
  std::uint32_t compression = BI_RGB;
  std::uint32_t coloursUsed = 0;
  bool core = false;  // OS/2's 12-byte header, whose palette entries are 3 bytes
  // The channels of texels of more than 8 bits as checkBmp found them: the
  // bit fields, five bits each of 16-bit BI_RGB texels, or OS/2's bytes of
  // blue, green and red.
  TexelMasks masks;

  // The bytes of a palette entry: blue, green, red (and one unused).
  std::size_t paletteEntryBytes() const { return core ? 3 : 4; }

  // The bytes of a stored row, padded to 4.
  std::size_t rowBytes() const { return (std::size_t(width) * bitCount + 31) / 32 * 4; }
  // The entries a palette of this bit count holds at most, 0 above 8 bits.
  std::uint32_t mostEntries() const { return bitCount <= 8 ? 1u << bitCount : 0; }
  // The entries of the palette that follows the info header.
  std::uint32_t paletteEntries() const {
    return bitCount > 8 ? 0 : coloursUsed != 0 ? coloursUsed : mostEntries();
  }
};

// Reads the signature, the file header and an info header of 40 bytes, one
// of its longer versions (52, 56, 108, 124) or OS/2's 12-byte one. False
// where a field is cut off, the signature or header size is another, planes
// are not 1 or the width is not positive. OS/2's header has no count of
// colours: its palette is the entries that fit before the data, at most
// mostEntries(), and `coloursUsed` is set to that count (false where none
// fits).
bool readBmpInfo(const ByteView& view, BmpInfo& info);

// Reads the bit masks of a BI_BITFIELDS file: after a 40-byte header, or
// inside a longer one, which alone can hold an alpha mask. False when they
// are cut off.
bool readBmpMasks(const ByteView& view, const BmpInfo& info, TexelMasks& masks);

// The masks of a 16-bit BI_RGB file: five bits each of red, green and blue.
const TexelMasks BMP_X1R5G5B5 = {0x7C00, 0x03E0, 0x001F, 0};
// The masks of 24-bit texels: blue, green, red, a byte each.
const TexelMasks BMP_B8G8R8 = {0xFF0000, 0xFF00, 0xFF, 0};

// Returns true for a well-formed BMP file, with what its check read
// (checkImage applies it).
bool checkBmp(const unsigned char* bytes, std::size_t size, BmpInfo& info);

#endif  // VSC2DDS_FORMAT_BMP_HEADER_H_
