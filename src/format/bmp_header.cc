// The BMP file and info headers: the fields that decide the layout, and the bit masks.
#include "format/bmp_header.h"

#include <algorithm>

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
