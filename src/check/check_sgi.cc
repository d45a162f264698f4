// The SGI check: the header, both sides, and every row's samples within the file: verbatim planes, or each run-length row inside the file and filling its row exactly.
#include <cstdint>

#include "check/image_check.h"
#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/sgi_header.h"
#include "format/texture_side.h"

bool checkSgi(const unsigned char* bytes, std::size_t size, SgiHeader& header) {
  const ByteView view{bytes, size};
  if (!readSgiHeader(view, header) || !sidesFit(header.width, header.height)) return false;
  const std::uint64_t rows = header.height * header.channels;
  if (!header.rle) {
    return declaredFits(rows * header.width * header.bytesPerSample, size - SGI_HEADER_SIZE, UNCODED);
  }
  if (!view.has(header.startTableAt(), 8 * rows)) return false;
  // Rows may share their runs, so walking each row bounds nothing: the
  // samples must be no more than the file's runs could make stored apart.
  if (!declaredFits(rows * header.width * header.bytesPerSample, size, SGI_RLE_MOST_EXPANSION)) {
    return false;
  }
  for (unsigned channel = 0; channel < header.channels; ++channel) {
    for (std::uint64_t y = 0; y < header.height; ++y) {
      std::uint32_t at = 0, length = 0;
      const std::size_t index = header.rowIndex(y, channel);
      if (!view.be32(header.startTableAt() + 4 * index, at) ||
          !view.be32(header.lengthTableAt() + 4 * index, length) ||
          !decodeSgiRow(view, at, length, header.bytesPerSample, header.width, nullptr)) {
        return false;
      }
    }
  }
  return true;
}
