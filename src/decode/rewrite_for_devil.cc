// BMP files rewritten before DevIL reads them, where DevIL would refuse them as they are.
#include "decode/rewrite_for_devil.h"

#include <cstdint>

#include "format/bmp_header.h"
#include "format/byte_view.h"

bool bmpForDevil(const unsigned char* bytes, std::size_t size, const BmpInfo& info,
                 std::vector<unsigned char>& out) {
  const std::uint32_t most = info.mostEntries();
  const std::uint32_t entries = info.paletteEntries();
  const bool shortPalette = info.bitCount == 4 && entries < most;
  if (info.headerSize == BMP_INFO_SIZE && !shortPalette) return false;
  // The 40-byte header, the palette (all 16 entries at 4 bits), the data.
  const std::size_t paletteAt = BMP_INFO_AT + info.headerSize;
  const std::uint32_t written = shortPalette ? most : entries;
  out.assign(bytes, bytes + BMP_INFO_AT + BMP_INFO_SIZE);
  putLe32(out, BMP_INFO_AT, BMP_INFO_SIZE);
  const std::size_t newPaletteAt = out.size();
  out.insert(out.end(), bytes + paletteAt, bytes + paletteAt + std::size_t(entries) * 4);
  out.resize(newPaletteAt + std::size_t(written) * 4, 0);
  const std::uint32_t dataOffset = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), bytes + info.dataOffset, bytes + size);
  putLe32(out, BMP_FILE_SIZE_AT, static_cast<std::uint32_t>(out.size()));
  putLe32(out, BMP_DATA_OFFSET_AT, dataOffset);
  putLe32(out, BMP_COLOURS_USED_AT, most == 0 ? 0 : written);
  return true;
}
