// The BMP check: file and info headers, palette and bit masks, and rows or RLE runs within the file and the image.
#include <algorithm>
#include <cstdint>

#include "check/image_check.h"
#include "format/bmp_header.h"
#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/masks.h"
#include "format/texture_side.h"

namespace {

bool bitsAndCompressionAgree(const BmpInfo& info) {
  // OS/2's header holds palettes of 1, 4 and 8 bits and 24-bit texels.
  if (info.core) {
    return info.bitCount == 1 || info.bitCount == 4 || info.bitCount == 8 || info.bitCount == 24;
  }
  switch (info.compression) {
    case BI_RGB:
      return info.bitCount == 1 || info.bitCount == 4 || info.bitCount == 8 ||
             info.bitCount == 16 || info.bitCount == 24 || info.bitCount == 32;
    case BI_RLE8: return info.bitCount == 8;
    case BI_RLE4: return info.bitCount == 4;
    case BI_BITFIELDS:
      return info.bitCount == 16 || info.bitCount == 32;
    default: return false;
  }
}

// True when every palette index of `count` texels of `bits` bits each,
// packed from the high bits of each byte at `texels`, is below `entries`.
bool indicesBelow(const unsigned char* texels, std::uint64_t count, std::uint32_t bits,
                  std::uint64_t entries) {
  if (entries >= (std::uint64_t(1) << bits)) return true;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t bit = i * bits;
    const unsigned index = texels[bit / 8] >> (8 - bits - bit % 8) & ((1u << bits) - 1);
    if (index >= entries) return false;
  }
  return true;
}

// Walks the RLE8 or RLE4 runs from `at` to `end`: the runs fill every row
// exactly, or RLE8's with its padding to 4 bytes as well (as ImageMagick
// writes them; DevIL misplaces RLE4's), one row after the other, so that the data ends with the last row
// or with its end-of-bitmap escape there. DevIL leaves texels that no run
// covers (skips, rows ended early) as the memory held them, and then looks
// them up in the palette.
bool rleRunsFit(const unsigned char* bytes, std::size_t at, std::size_t end, const BmpInfo& info,
                std::uint64_t entries) {
  const bool nibbles = info.compression == BI_RLE4;
  const std::uint64_t paddedWidth = nibbles ? info.width : info.rowBytes();
  std::uint64_t x = 0, y = 0;
  while (y < info.height) {
    if (end - at < 2) return false;
    const unsigned count = bytes[at], value = bytes[at + 1];
    at += 2;
    if (count > 0) {
      if (x + count > paddedWidth) return false;
      // A run of one index, or of two alternating ones in RLE4.
      if (!indicesBelow(&bytes[at - 1], nibbles ? std::min(2u, count) : 1, info.bitCount, entries)) {
        return false;
      }
      x += count;
      continue;
    }
    if (value == 0) {  // end of line: no row ends early, and none runs past its end above
      if (x < info.width) return false;
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return y + 1 == info.height && x >= info.width;
    } else if (value == 2) {  // a skip, which leaves texels unset
      return false;
    } else {  // `value` texels stored as they are, padded to 16 bits
      const std::size_t stored = nibbles ? (value + 1) / 2 : value;
      const std::size_t padded = stored + (stored & 1);
      if (x + value > paddedWidth || end - at < padded ||
          !indicesBelow(&bytes[at], value, info.bitCount, entries)) {
        return false;
      }
      x += value;
      at += padded;
    }
  }
  return true;
}

}  // namespace

bool checkBmp(const unsigned char* bytes, std::size_t size, BmpInfo& info) {
  const ByteView view{bytes, size};
  if (!readBmpInfo(view, info)) return false;
  if (!sidesFit(info.width, info.height) || !bitsAndCompressionAgree(info)) {
    return false;
  }
  const std::uint32_t dataOffset = info.dataOffset;
  // The palette, or the bit masks, lie between the info header and the data.
  std::uint64_t tableBytes = 0;
  std::uint64_t entries = 0;  // of the palette
  if (info.bitCount <= 8) {
    if (info.coloursUsed > info.mostEntries()) return false;
    entries = info.paletteEntries();
    tableBytes = entries * info.paletteEntryBytes();
  } else if (info.compression == BI_BITFIELDS && info.headerSize == 40) {
    tableBytes = 12;
  }
  const std::uint64_t tableEnd = BMP_INFO_AT + std::uint64_t(info.headerSize) + tableBytes;
  if (tableEnd > size || dataOffset < BMP_INFO_AT + info.headerSize || dataOffset > size) return false;
  if (info.compression == BI_BITFIELDS) {
    // The red, green and blue masks, none empty, and alpha in the longer
    // headers: each one run of bits, none sharing a bit.
    TexelMasks& masks = info.masks;
    if (!readBmpMasks(view, info, masks)) return false;
    if (masks.red == 0 || masks.green == 0 || masks.blue == 0 ||
        !masksAreSound(masks, info.bitCount)) {
      return false;
    }
  } else if (info.bitCount == 16) {
    info.masks = BMP_X1R5G5B5;
  } else if (info.core) {
    info.masks = BMP_B8G8R8;
  }
  if (info.compression == BI_RLE8 || info.compression == BI_RLE4) {
    // Runs of at most 255 texels in two bytes: memory follows the bytes.
    return rleRunsFit(bytes, dataOffset, size, info, entries);
  }
  const std::uint64_t rowBytes = info.rowBytes();
  if (!declaredFits(rowBytes * info.height, size - dataOffset, UNCODED)) return false;
  if (info.bitCount > 8) return true;
  // Every index must name a palette entry.
  for (std::uint64_t row = 0; row < info.height; ++row) {
    if (!indicesBelow(bytes + dataOffset + row * rowBytes, info.width, info.bitCount, entries)) {
      return false;
    }
  }
  return true;
}
