// The SGI image header (.rgb, .rgba, .bw, .sgi), its run-length tables, and the run-length code of its rows; the SGI check: the header, both sides, and every row's samples within the file: verbatim planes, or each run-length row inside the file and filling its row exactly.
#include "format/sgi_header.h"

#include <cstdint>

#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/texture_side.h"

namespace {

// The header's fields, big-endian.
const std::size_t STORAGE_AT = 2, BPC_AT = 3, DIMENSION_AT = 4, XSIZE_AT = 6, YSIZE_AT = 8,
                  ZSIZE_AT = 10, COLORMAP_AT = 104;

}  // namespace

bool readSgiHeader(const ByteView& view, SgiHeader& header) {
  header = SgiHeader();
  std::uint32_t magic = 0, storage = 0, bpc = 0, dimension = 0, xsize = 0, ysize = 0, zsize = 0,
                colormap = 0;
  if (!view.has(0, SGI_HEADER_SIZE) || !view.be16(0, magic) || !view.u8(STORAGE_AT, storage) ||
      !view.u8(BPC_AT, bpc) || !view.be16(DIMENSION_AT, dimension) ||
      !view.be16(XSIZE_AT, xsize) || !view.be16(YSIZE_AT, ysize) || !view.be16(ZSIZE_AT, zsize) ||
      !view.be32(COLORMAP_AT, colormap)) {
    return false;
  }
  if (magic != SGI_MAGIC || storage > 1 || (bpc != 1 && bpc != 2) || colormap != 0) return false;
  // One row, one channel; rows of one channel; rows of zsize channels.
  if (dimension == 1) {
    ysize = 1;
    zsize = 1;
  } else if (dimension == 2) {
    zsize = 1;
  } else if (dimension != 3) {
    return false;
  }
  if (zsize < 1 || zsize > 4) return false;
  header.rle = storage == 1;
  header.bytesPerSample = bpc;
  header.width = xsize;
  header.height = ysize;
  header.channels = zsize;
  return true;
}

bool decodeSgiRow(const ByteView& view, std::size_t at, std::size_t length,
                  unsigned bytesPerSample, std::uint64_t width, std::uint16_t* samples) {
  if (!view.has(at, length)) return false;
  const std::size_t end = at + length;
  std::uint64_t filled = 0;
  const auto read = [&](std::uint32_t& value) {
    if (end - at < bytesPerSample) return false;
    value = bytesPerSample == 1 ? view.bytes[at] : std::uint32_t(view.bytes[at]) << 8 | view.bytes[at + 1];
    at += bytesPerSample;
    return true;
  };
  for (;;) {
    // Most writers end a row with a count of 0; some end it with its bytes.
    if (at == end) return filled == width;
    std::uint32_t item = 0;
    if (!read(item)) return false;
    const std::uint32_t count = item & 0x7F;
    if (count == 0) return filled == width;
    if (count > width - filled) return false;
    if ((item & 0x80) != 0) {
      for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t value = 0;
        if (!read(value)) return false;
        if (samples != nullptr) samples[filled + i] = static_cast<std::uint16_t>(value);
      }
    } else {
      std::uint32_t value = 0;
      if (!read(value)) return false;
      if (samples != nullptr) {
        for (std::uint32_t i = 0; i < count; ++i) samples[filled + i] = static_cast<std::uint16_t>(value);
      }
    }
    filled += count;
  }
}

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
