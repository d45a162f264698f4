// TIFF files held in memory: opened with libtiff at their first page, its messages kept off the console, and the fields that decide how its texels are read; the TIFF check: the first page's size, compression and sample layout, and its strips or tiles within the file and enough for the texels they claim.
#include "format/tiff_file.h"

#include <cstdint>
#include <cstring>

#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/texture_side.h"

namespace {

TiffSource& sourceOf(thandle_t handle) { return *static_cast<TiffSource*>(handle); }

tmsize_t readBytes(thandle_t handle, void* buffer, tmsize_t count) {
  TiffSource& source = sourceOf(handle);
  if (count < 0 || source.at >= source.size) return 0;
  const std::uint64_t left = source.size - source.at;
  const std::uint64_t copied = std::uint64_t(count) < left ? std::uint64_t(count) : left;
  std::memcpy(buffer, source.bytes + source.at, copied);
  source.at += copied;
  return static_cast<tmsize_t>(copied);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return -1; }

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
  TiffSource& source = sourceOf(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = source.at;
  if (whence == SEEK_END) base = source.size;
  // Offsets are unsigned: a move back from the current place or the end
  // arrives as a huge value that wraps round.
  source.at = base + offset;
  return source.at;
}

int closeNothing(thandle_t) { return 0; }

toff_t sizeOf(thandle_t handle) { return sourceOf(handle).size; }

// The bytes are libtiff's to read in place, as a mapped file's would be.
int mapBytes(thandle_t handle, void** base, toff_t* size) {
  TiffSource& source = sourceOf(handle);
  *base = const_cast<unsigned char*>(source.bytes);
  *size = source.size;
  return 1;
}

void unmapNothing(thandle_t, void*, toff_t) {}

int dropMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

TiffHandle openTiff(TiffSource& source) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, TIFF_MOST_ALLOCATION);
  TIFFOpenOptionsSetErrorHandlerExtR(options, dropMessage, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, dropMessage, nullptr);
  source.at = 0;
  TIFF* tiff = TIFFClientOpenExt("image", "r", &source, readBytes, writeNothing, seekTo,
                                 closeNothing, sizeOf, mapBytes, unmapNothing, options);
  TIFFOpenOptionsFree(options);
  return TiffHandle(tiff);
}

namespace {

// The samples that make the colour of a photometric kind, 0 for the kinds
// whose samples the tool does not read itself.
unsigned colourSamplesOf(std::uint16_t photometric, std::uint16_t inkSet) {
  switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_PALETTE: return 1;
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_CIELAB: return 3;
    case PHOTOMETRIC_SEPARATED: return inkSet == INKSET_CMYK ? 4 : 0;
    default: return 0;
  }
}

// True where the page's own directory holds `tag`: libtiff makes up some
// fields the file leaves out (ExtraSamples, of unspecified meaning, for
// samples past the colour), which TIFFGetField cannot tell apart.
bool directoryHolds(TIFF* tiff, const TiffSource& source, std::uint32_t tag) {
  const ByteView file{source.bytes, source.size};
  const bool bigEndian = TIFFIsBigEndian(tiff) != 0;
  const bool bigTiff = TIFFIsBigTIFF(tiff) != 0;
  const auto read16 = [&](std::uint64_t at, std::uint32_t& value) {
    return at < file.size && (bigEndian ? file.be16(at, value) : file.le16(at, value));
  };
  const auto read32 = [&](std::uint64_t at, std::uint32_t& value) {
    return at < file.size && (bigEndian ? file.be32(at, value) : file.le32(at, value));
  };
  const std::uint64_t at = TIFFCurrentDirOffset(tiff);
  // A BigTIFF directory counts its entries in 8 bytes, a classic one in 2.
  std::uint64_t count = 0;
  if (bigTiff) {
    std::uint32_t first = 0, second = 0;
    if (!read32(at, first) || !read32(at + 4, second)) return false;
    count = bigEndian ? std::uint64_t(first) << 32 | second : std::uint64_t(second) << 32 | first;
  } else {
    std::uint32_t entries = 0;
    if (!read16(at, entries)) return false;
    count = entries;
  }
  const std::uint64_t first = at + (bigTiff ? 8 : 2), entryBytes = bigTiff ? 20 : 12;
  // Each entry's tag is read in bounds, so the count cannot run the loop past the file.
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint32_t entryTag = 0;
    if (!read16(first + i * entryBytes, entryTag)) return false;
    if (entryTag == tag) return true;
  }
  return false;
}

}  // namespace

bool readTiffPage(const unsigned char* bytes, std::size_t size, TiffPage& page) {
  page = TiffPage();
  page.source = std::make_unique<TiffSource>();
  page.source->bytes = bytes;
  page.source->size = size;
  page.tiff = openTiff(*page.source);
  TIFF* tiff = page.tiff.get();
  if (tiff == nullptr) return false;
  std::uint16_t planarConfig = PLANARCONFIG_CONTIG, inkSet = INKSET_CMYK, extraCount = 0;
  std::uint16_t* extra = nullptr;
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &page.width) ||
      !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &page.height) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &page.compression) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &page.samples) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &page.bits) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &page.sampleFormat) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planarConfig) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkSet) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra)) {
    return false;
  }
  page.planar = planarConfig == PLANARCONFIG_SEPARATE;
  page.tiled = TIFFIsTiled(tiff) != 0;
  const bool tagged = TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &page.photometric) != 0;
  page.colourSamples = tagged ? colourSamplesOf(page.photometric, inkSet) : 0;
  if (page.colourSamples == 0 || page.samples < page.colourSamples) return true;
  // ExtraSamples names the samples after the colour, in order. Without it,
  // the first is alpha, stored unassociated: files that leave it out (icons,
  // a game engine's textures) mean that, and other readers take it so.
  const unsigned extras = page.samples - page.colourSamples;
  if (extras > 0 && !directoryHolds(tiff, *page.source, TIFFTAG_EXTRASAMPLES)) {
    page.alphaAt = static_cast<int>(page.colourSamples);
  } else {
    for (unsigned i = 0; i < extras && i < extraCount && extra != nullptr; ++i) {
      if (extra[i] == EXTRASAMPLE_ASSOCALPHA || extra[i] == EXTRASAMPLE_UNASSALPHA) {
        page.alphaAt = static_cast<int>(page.colourSamples + i);
        page.alphaAssociated = extra[i] == EXTRASAMPLE_ASSOCALPHA;
        break;
      }
    }
  }
  // Samples of 1 to 16 bits; a palette's indices of 8 at most, L*a*b*'s of
  // 8 or 16 (the only depths its signed a* and b* have).
  const bool indexed = page.photometric == PHOTOMETRIC_PALETTE;
  const bool lab = page.photometric == PHOTOMETRIC_CIELAB;
  const bool upTo16 = page.bits >= 1 && page.bits <= 16 && (!indexed || page.bits <= 8) &&
                      (!lab || page.bits == 8 || page.bits == 16);
  // 32-bit and float samples only of grey (black as 0) and RGB.
  const bool greyOrRgb =
      page.photometric == PHOTOMETRIC_MINISBLACK || page.photometric == PHOTOMETRIC_RGB;
  const bool unsigned32 = page.bits == 32 && greyOrRgb;
  page.floats = page.sampleFormat == SAMPLEFORMAT_IEEEFP && greyOrRgb &&
                (page.bits == 16 || page.bits == 32 || page.bits == 64);
  page.samplesRead =
      page.floats || (page.sampleFormat == SAMPLEFORMAT_UINT && (upTo16 || unsigned32));
  return true;
}

namespace {

// The most bytes one byte of each compression can decode to (JPEG's is
// deflate's, more than its bit for each 8x8 block of a component); 0 for
// the compressions not accepted (old-style JPEG, LZMA, ZSTD, WebP and more).
std::uint64_t mostExpansion(std::uint32_t compression) {
  switch (compression) {
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: return FAX_MOST_EXPANSION;
    case COMPRESSION_NONE: return UNCODED;
    case COMPRESSION_PACKBITS: return PACKBITS_MOST_EXPANSION;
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
