// The BMP file and info headers: the fields that decide the layout, and the bit masks; the BMP check: file and info headers, palette and bit masks, and rows or RLE runs within the file and the image.
#include "format/bmp_header.h"

#include <algorithm>
#include <cstdint>

#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/masks.h"
#include "format/texture_side.h"

namespace {

// OS/2's header: 16-bit width and height (rows always from the bottom),
// planes and bit count, and no compression.
bool readCoreInfo(const ByteView& view, BmpInfo& info) {
  std::uint32_t planes = 0;
  if (!view.le16(BMP_INFO_AT + 4, info.width) || !view.le16(BMP_INFO_AT + 6, info.height) ||
      !view.le16(BMP_INFO_AT + 8, planes) || !view.le16(BMP_INFO_AT + 10, info.bitCount)) {
    return false;
  }
  // Must be set before paletteEntryBytes() is called below, which returns 3 instead of 4 because
  // of it.
  info.core = true;
  info.compression = BI_RGB;
  if (planes != 1 || info.width == 0) return false;
  if (info.bitCount > 8) return true;
  const std::size_t paletteAt = BMP_INFO_AT + BMP_CORE_HEADER_SIZE;
  // The comparison keeps the unsigned subtraction from wrapping when the data starts at or before
  // the palette. With data at 794 the room is (794 - 26) / 3 = 256 entries; the next line caps it
  // at what the bit count can index.
  const std::uint64_t room =
      info.dataOffset > paletteAt ? (info.dataOffset - paletteAt) / info.paletteEntryBytes() : 0;
  info.coloursUsed = static_cast<std::uint32_t>(std::min<std::uint64_t>(room, info.mostEntries()));
  return info.coloursUsed > 0;
}

}  // namespace

bool readBmpInfo(const ByteView& view, BmpInfo& info) {
  std::uint32_t planes = 0, height = 0;
  // The size check comes first because the signature bytes are then read directly, without the
  // view's bounds check.
  if (!view.has(0, BMP_FILE_HEADER_SIZE) || view.bytes[0] != 'B' || view.bytes[1] != 'M' ||
      !view.le32(BMP_DATA_OFFSET_AT, info.dataOffset) || !view.le32(BMP_INFO_AT, info.headerSize)) {
    return false;
  }
  if (info.headerSize == BMP_CORE_HEADER_SIZE) return readCoreInfo(view, info);
  if (info.headerSize != 40 && info.headerSize != 52 && info.headerSize != 56 &&
      info.headerSize != 108 && info.headerSize != 124) {
    return false;
  }
  if (!view.le32(BMP_INFO_AT + 4, info.width) || !view.le32(BMP_INFO_AT + 8, height) ||
      !view.le16(BMP_INFO_AT + 12, planes) || !view.le16(BMP_INFO_AT + 14, info.bitCount) ||
      !view.le32(BMP_INFO_AT + 16, info.compression) ||
      !view.le32(BMP_COLOURS_USED_AT, info.coloursUsed)) {
    return false;
  }
  if (planes != 1) return false;
  // Rows run from the top when the height is negative.
  const std::int32_t signedHeight = static_cast<std::int32_t>(height);
  // This value has no positive counterpart in 32 bits, so negating it below would overflow. A
  // stored -100 becomes 100 rows with topFirst set.
  if (signedHeight == INT32_MIN) return false;
  info.topFirst = signedHeight < 0;
  info.height = static_cast<std::uint32_t>(signedHeight < 0 ? -signedHeight : signedHeight);
  return static_cast<std::int32_t>(info.width) > 0;
}

// The masks start at byte 54 either way: just behind a 40-byte header, or inside a longer one. A
// 52-byte header ends at byte 66, where alpha would start, so alpha is read only from 56 bytes up
// and is otherwise 0.
bool readBmpMasks(const ByteView& view, const BmpInfo& info, TexelMasks& masks) {
  const std::size_t at = BMP_INFO_AT + BMP_INFO_SIZE;
  masks.alpha = 0;
  return view.le32(at, masks.red) && view.le32(at + 4, masks.green) &&
         view.le32(at + 8, masks.blue) && (info.headerSize < 56 || view.le32(at + 12, masks.alpha));
}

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
