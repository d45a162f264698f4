// The layout of an ICO or CUR file: its directory, and the entry the tool reads with the fields of its image, a DIB with its AND mask or a PNG file; the ICO and CUR check: the directory, every entry's image header within the file, and the chosen image: a DIB whose rows and mask fit it, or a PNG file that passes the PNG check.
#include "format/ico_layout.h"

#include <cstring>

#include "format/byte_view.h"
#include "format/png_chunks.h"
#include "format/texture_side.h"

namespace {

// The entry fields, after the directory.
const std::size_t ENTRY_BYTES_AT = 8, ENTRY_OFFSET_AT = 12;
// A DIB's header fields (BITMAPINFOHEADER), and a PNG's IHDR ones.
const std::size_t DIB_WIDTH_AT = 4, DIB_HEIGHT_AT = 8, DIB_PLANES_AT = 12, DIB_BITS_AT = 14,
                  DIB_COMPRESSION_AT = 16, DIB_COLOURS_USED_AT = 32;
const std::uint32_t DIB_INFO_SIZE = 40;
const std::size_t PNG_WIDTH_AT = 16, PNG_HEIGHT_AT = 20, PNG_DEPTH_AT = 24, PNG_COLOUR_AT = 25;

bool readPngEntry(const ByteView& image, IcoLayout& entry) {
  std::uint32_t depth = 0, colour = 0;
  if (!image.be32(PNG_WIDTH_AT, entry.width) || !image.be32(PNG_HEIGHT_AT, entry.height) ||
      !image.u8(PNG_DEPTH_AT, depth) || !image.u8(PNG_COLOUR_AT, colour)) {
    return false;
  }
  // Samples a texel of each colour type: grey, RGB, palette, grey and alpha, RGBA.
  const unsigned samples = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
  entry.png = true;
  entry.bits = depth * samples;
  return true;
}

bool readDibEntry(const ByteView& image, IcoLayout& entry) {
  std::uint32_t headerSize = 0, width = 0, doubledHeight = 0, planes = 0, bits = 0,
                compression = 0, coloursUsed = 0;
  if (!image.le32(0, headerSize) || headerSize < DIB_INFO_SIZE ||
      !image.le32(DIB_WIDTH_AT, width) || !image.le32(DIB_HEIGHT_AT, doubledHeight) ||
      !image.le16(DIB_PLANES_AT, planes) || !image.le16(DIB_BITS_AT, bits) ||
      !image.le32(DIB_COMPRESSION_AT, compression) ||
      !image.le32(DIB_COLOURS_USED_AT, coloursUsed)) {
    return false;
  }
  // The height counts the colour rows and the mask's: twice the image's.
  const bool knownBits = bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
  if (planes != 1 || compression != 0 || !knownBits || width == 0 || width > 65536 ||
      doubledHeight == 0 || doubledHeight % 2 != 0 || doubledHeight > 131072) {
    return false;
  }
  entry.width = width;
  entry.height = doubledHeight / 2;
  entry.bits = bits;
  entry.paletteEntries = bits <= 8 ? (coloursUsed != 0 ? coloursUsed : 1u << bits) : 0;
  if (bits <= 8 && entry.paletteEntries > (1u << bits)) return false;
  entry.paletteAt = headerSize;
  entry.colourAt = entry.paletteAt + std::size_t(entry.paletteEntries) * 4;
  entry.colourRowBytes = (std::size_t(width) * bits + 31) / 32 * 4;
  entry.maskAt = entry.colourAt + entry.colourRowBytes * entry.height;
  entry.maskRowBytes = (std::size_t(width) + 31) / 32 * 4;
  if (!image.has(0, entry.maskAt)) return false;
  entry.hasMask = image.has(entry.maskAt, entry.maskRowBytes * entry.height);
  return entry.hasMask || bits == 32;
}

}  // namespace

bool readIcoLayout(const ByteView& view, IcoLayout& layout) {
  layout = IcoLayout();
  std::uint32_t reserved = 0, type = 0, count = 0;
  if (!view.le16(0, reserved) || !view.le16(2, type) || !view.le16(4, count) || reserved != 0 ||
      (type != 1 && type != 2) || count == 0 ||
      !view.has(ICO_DIRECTORY_SIZE, std::size_t(count) * ICO_ENTRY_SIZE)) {
    return false;
  }
  bool chosen = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t record = ICO_DIRECTORY_SIZE + std::size_t(i) * ICO_ENTRY_SIZE;
    std::uint32_t bytes = 0, offset = 0;
    if (!view.le32(record + ENTRY_BYTES_AT, bytes) || !view.le32(record + ENTRY_OFFSET_AT, offset) ||
        !view.has(offset, bytes)) {
      return false;
    }
    const ByteView image{view.bytes + offset, bytes};
    IcoLayout entry;
    entry.at = offset;
    entry.size = bytes;
    const bool png = bytes >= 8 && std::memcmp(image.bytes, "\x89PNG\r\n\x1a\n", 8) == 0;
    if (!(png ? readPngEntry(image, entry) : readDibEntry(image, entry))) return false;
    const std::uint64_t area = std::uint64_t(entry.width) * entry.height,
                        best = std::uint64_t(layout.width) * layout.height;
    if (!chosen || area > best || (area == best && entry.bits > layout.bits)) {
      layout = entry;
      chosen = true;
    }
  }
  return true;
}

bool checkIco(const unsigned char* bytes, std::size_t size, IcoLayout& layout) {
  if (!readIcoLayout(ByteView{bytes, size}, layout) || !sidesFit(layout.width, layout.height)) {
    return false;
  }
  return !layout.png || checkPng(bytes + layout.at, layout.size);
}
