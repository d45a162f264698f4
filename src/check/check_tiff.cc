// The TIFF check: the first page's size, compression and sample layout, and its strips or tiles within the file and enough for the texels they claim.
#include <cstdint>

#include "check/image_check.h"
#include "format/declared_bytes.h"
#include "format/texture_side.h"

namespace {

// The most bytes one byte of each compression can decode to: none, 1;
// PackBits, 64 (a 2-byte run of 128); JPEG, deflate's 1032 (more than its
// bit for each 8x8 block of a component). Other compressions (old-style
// JPEG, LZMA, ZSTD, WebP and more) are not accepted.
std::uint64_t mostExpansion(std::uint32_t compression) {
  switch (compression) {
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: return FAX_MOST_EXPANSION;
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;
    case COMPRESSION_LZW: return LZW_MOST_EXPANSION;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_JPEG: return DEFLATE_MOST_EXPANSION;
    default: return 0;
  }
}

// The stored bytes of every strip or tile: each within the file and none
// empty, their sum in `total`.
bool storedBytes(TIFF* tiff, std::size_t size, bool tiled, std::uint64_t& total) {
  const std::uint32_t count = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
  std::uint64_t* offsets = nullptr;
  std::uint64_t* lengths = nullptr;
  if (count == 0 ||
      !TIFFGetField(tiff, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets) ||
      !TIFFGetField(tiff, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &lengths) ||
      offsets == nullptr || lengths == nullptr) {
    return false;
  }
  total = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (lengths[i] == 0 || offsets[i] > size || lengths[i] > size - offsets[i]) return false;
    total += lengths[i];
  }
  return true;
}

// The bytes the page's samples decode to, at least: every row of every
// plane, YCbCr's subsampled chroma counted as stored. 0 where libtiff finds
// the size too large to count.
std::uint64_t decodedBytes(const TiffPage& page) {
  const std::uint64_t plane = TIFFVStripSize64(page.tiff.get(), page.height);
  return page.planar ? plane * page.samples : plane;
}

}  // namespace

bool checkTiff(const unsigned char* bytes, std::size_t size, TiffPage& page) {
  if (!readTiffPage(bytes, size, page) || !sidesFit(page.width, page.height)) return false;
  const std::uint64_t expansion = mostExpansion(page.compression);
  if (expansion == 0) return false;
  // The samples the tool does not read itself go through libtiff's RGBA
  // reader, which takes every photometric kind it can convert and refuses
  // the rest (floats, 32-bit samples, unknown inks).
  char message[1024] = {};
  if (!page.samplesRead && !TIFFRGBAImageOK(page.tiff.get(), message)) return false;
  std::uint64_t stored = 0;
  if (!storedBytes(page.tiff.get(), size, page.tiled, stored)) return false;
  const std::uint64_t decoded = decodedBytes(page);
  return decoded > 0 && declaredFits(decoded, stored, expansion);
}
