// The TIFF check: the first page's size, compression and sample layout, and its strips or tiles within the file and enough for the texels they claim.
#include <cstdint>

#include "check/image_check.h"
#include "format/tiff_file.h"

namespace {

// The most bytes one byte of each compression can decode to: none, 1;
// PackBits, 64 (a 2-byte run of 128); LZW, 4096 (a code of at least 9 bits
// stands for at most 4096 bytes); Deflate and JPEG, 1032 (deflate's limit,
// and more than JPEG's bit for each 8x8 block of a component). Other
// compressions (CCITT fax, old-style JPEG, LZMA, ZSTD, WebP and more) are
// not accepted.
std::uint64_t mostExpansion(std::uint32_t compression) {
  switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;
    case COMPRESSION_LZW: return 4096;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_JPEG: return 1032;
    default: return 0;
  }
}

// The stored bytes of every strip or tile: each within the file, their sum
// in `total`.
bool storedBytes(TIFF* tiff, std::size_t size, std::uint64_t& total) {
  const bool tiled = TIFFIsTiled(tiff) != 0;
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

}  // namespace

bool tiffIsWellFormed(const unsigned char* bytes, std::size_t size) {
  TiffSource source{bytes, size};
  const TiffHandle tiff = openTiff(source);
  if (!tiff) return false;
  std::uint32_t width = 0, height = 0;
  std::uint16_t compression = COMPRESSION_NONE, samples = 1, bits = 1;
  if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) ||
      !TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_COMPRESSION, &compression) ||
      !TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples) ||
      !TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits)) {
    return false;
  }
  if (width == 0 || height == 0 || width > MAX_TEXTURE_SIDE || height > MAX_TEXTURE_SIDE) {
    return false;
  }
  const std::uint64_t expansion = mostExpansion(compression);
  // libtiff's RGBA reader takes every photometric kind it can convert and
  // refuses the rest (floats, 32-bit samples, unknown inks).
  char message[1024] = {};
  if (expansion == 0 || !TIFFRGBAImageOK(tiff.get(), message)) return false;
  std::uint64_t stored = 0;
  if (!storedBytes(tiff.get(), size, stored)) return false;
  const std::uint64_t decoded = (std::uint64_t(width) * samples * bits + 7) / 8 * height;
  return decoded <= stored * expansion;
}
