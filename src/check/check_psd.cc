// The PSD check: header and sections, and a merged image whose raw or PackBits rows of every channel lie within the file.
#include <cstdint>

#include "check/image_check.h"
#include "format/byte_view.h"
#include "format/psd_layout.h"

bool checkPsd(const unsigned char* bytes, std::size_t size, PsdLayout& layout) {
  const ByteView view{bytes, size};
  if (!readPsdLayout(view, layout)) return false;
  const std::uint64_t rows = std::uint64_t(layout.channels) * layout.height;
  if (layout.compression == PSD_RAW) {
    return view.has(layout.dataAt, rows * layout.rowBytes());
  }
  // A 2-byte length for every row of every channel, then the rows.
  if (!view.has(layout.dataAt, rows * 2)) return false;
  std::size_t at = layout.dataAt + rows * 2;
  for (std::uint64_t row = 0; row < rows; ++row) {
    std::uint32_t packed = 0;
    if (!view.be16(layout.dataAt + row * 2, packed) || !view.has(at, packed) ||
        !unpackPsdRow(bytes + at, packed, layout.rowBytes(), nullptr)) {
      return false;
    }
    at += packed;
  }
  return true;
}
