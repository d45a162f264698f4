// The BMP check: file and info headers, palette and bit masks, and rows or RLE runs within the file and the image.
#include <algorithm>
#include <cstdint>

#include "check/byte_view.h"
#include "check/image_check.h"
#include "check/masks.h"

namespace {

const std::size_t FILE_HEADER_SIZE = 14;
const std::size_t DATA_OFFSET_AT = 10;
const std::size_t INFO_AT = 14;
const std::uint32_t CORE_HEADER_SIZE = 12;  // OS/2
const std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;

struct Info {
  std::uint32_t headerSize = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;  // the number of rows, whichever way they run
  std::uint32_t bitCount = 0;
  std::uint32_t compression = BI_RGB;
  std::uint32_t coloursUsed = 0;
};

bool readInfo(const ByteView& view, Info& info) {
  if (!view.le32(INFO_AT, info.headerSize)) return false;
  std::uint32_t planes = 0;
  // OS/2's 12-byte header: DevIL 1.7.8 reads no 24-bit one and misreads
  // the palettes of the others.
  if (info.headerSize == CORE_HEADER_SIZE) return false;
  if (info.headerSize != 40 && info.headerSize != 52 && info.headerSize != 56 &&
      info.headerSize != 108 && info.headerSize != 124) {
    return false;
  }
  std::uint32_t height = 0;
  if (!view.le32(INFO_AT + 4, info.width) || !view.le32(INFO_AT + 8, height) ||
      !view.le16(INFO_AT + 12, planes) || !view.le16(INFO_AT + 14, info.bitCount) ||
      !view.le32(INFO_AT + 16, info.compression) || !view.le32(INFO_AT + 32, info.coloursUsed)) {
    return false;
  }
  if (planes != 1) return false;
  // Rows run from the top when the height is negative.
  const std::int32_t signedHeight = static_cast<std::int32_t>(height);
  if (signedHeight == INT32_MIN) return false;
  info.height = static_cast<std::uint32_t>(signedHeight < 0 ? -signedHeight : signedHeight);
  return static_cast<std::int32_t>(info.width) > 0;
}

bool bitsAndCompressionAgree(const Info& info) {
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
// exactly, one row after the other, so that the data ends with the last row
// or with its end-of-bitmap escape there. DevIL leaves texels that no run
// covers (skips, rows ended early) as the memory held them, and then looks
// them up in the palette.
bool rleRunsFit(const unsigned char* bytes, std::size_t at, std::size_t end, const Info& info,
                std::uint64_t entries) {
  const bool nibbles = info.compression == BI_RLE4;
  std::uint64_t x = 0, y = 0;
  while (y < info.height) {
    if (end - at < 2) return false;
    const unsigned count = bytes[at], value = bytes[at + 1];
    at += 2;
    if (count > 0) {
      if (x + count > info.width) return false;
      // A run of one index, or of two alternating ones in RLE4.
      if (!indicesBelow(&bytes[at - 1], nibbles ? std::min(2u, count) : 1, info.bitCount, entries)) {
        return false;
      }
      x += count;
      continue;
    }
    if (value == 0) {  // end of line
      if (x != info.width) return false;
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return y + 1 == info.height && x == info.width;
    } else if (value == 2) {  // a skip, which leaves texels unset
      return false;
    } else {  // `value` texels stored as they are, padded to 16 bits
      const std::size_t stored = nibbles ? (value + 1) / 2 : value;
      const std::size_t padded = stored + (stored & 1);
      if (x + value > info.width || end - at < padded ||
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

bool bmpIsWellFormed(const unsigned char* bytes, std::size_t size) {
  const ByteView view{bytes, size};
  std::uint32_t dataOffset = 0;
  Info info;
  if (!view.has(0, FILE_HEADER_SIZE) || bytes[0] != 'B' || bytes[1] != 'M' ||
      !view.le32(DATA_OFFSET_AT, dataOffset) || !readInfo(view, info)) {
    return false;
  }
  if (info.width == 0 || info.height == 0 || info.width > MAX_TEXTURE_SIDE ||
      info.height > MAX_TEXTURE_SIDE || !bitsAndCompressionAgree(info)) {
    return false;
  }
  // The palette, or the bit masks, lie between the info header and the data.
  std::uint64_t tableBytes = 0;
  std::uint64_t entries = 0;  // of the palette
  if (info.bitCount <= 8) {
    const std::uint64_t most = std::uint64_t(1) << info.bitCount;
    if (info.coloursUsed > most) return false;
    entries = info.coloursUsed != 0 ? info.coloursUsed : most;
    tableBytes = entries * 4;
  } else if (info.compression == BI_BITFIELDS && info.headerSize == 40) {
    tableBytes = 12;
  }
  const std::uint64_t tableEnd = INFO_AT + std::uint64_t(info.headerSize) + tableBytes;
  if (tableEnd > size || dataOffset < INFO_AT + info.headerSize || dataOffset > size) return false;
  if (info.compression == BI_BITFIELDS) {
    // The red, green and blue masks, none empty, and alpha in the longer
    // headers: each one run of bits, none sharing a bit.
    TexelMasks masks;
    if (!view.le32(INFO_AT + 40, masks.red) || !view.le32(INFO_AT + 44, masks.green) ||
        !view.le32(INFO_AT + 48, masks.blue) ||
        (info.headerSize >= 56 && !view.le32(INFO_AT + 52, masks.alpha))) {
      return false;
    }
    if (masks.red == 0 || masks.green == 0 || masks.blue == 0 ||
        !masksAreSound(masks, info.bitCount)) {
      return false;
    }
  }
  if (info.compression == BI_RLE8 || info.compression == BI_RLE4) {
    // Runs of at most 255 texels in two bytes: memory follows the bytes.
    return rleRunsFit(bytes, dataOffset, size, info, entries);
  }
  const std::uint64_t rowBytes = (std::uint64_t(info.width) * info.bitCount + 31) / 32 * 4;
  if (rowBytes * info.height > size - dataOffset) return false;
  if (info.bitCount > 8) return true;
  // Every index must name a palette entry.
  for (std::uint64_t row = 0; row < info.height; ++row) {
    if (!indicesBelow(bytes + dataOffset + row * rowBytes, info.width, info.bitCount, entries)) {
      return false;
    }
  }
  return true;
}
