// TIFF files held in memory: opened with libtiff at their first page, its messages kept off the console, and the fields that decide how its texels are read; the TIFF check: the first page's size, compression and sample layout, and its strips or tiles within the file and enough for the texels they claim.
#ifndef VSC2DDS_FORMAT_TIFF_FILE_H_
#define VSC2DDS_FORMAT_TIFF_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include <tiffio.h>

// The bytes libtiff reads a file from, and where it reads next.
struct TiffSource {
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  std::uint64_t at = 0;
};

struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// Opens the TIFF file at `source`, which must outlive the handle, at its
// first directory (its first page). libtiff's errors and warnings are
// dropped, and no single allocation of libtiff's exceeds
// TIFF_MOST_ALLOCATION. Returns null where libtiff cannot read the header
// or the first directory.
TiffHandle openTiff(TiffSource& source);

// The largest block libtiff may allocate at once: a strip of 16384 rows of
// 16384 texels of four 16-bit samples.
const std::int64_t TIFF_MOST_ALLOCATION = std::int64_t(16384) * 16384 * 8;

// No sample holds alpha.
const int TIFF_NO_ALPHA = -1;

// The first page of a TIFF file, open, with the fields its check and its
// decode read.
struct TiffPage {
  std::unique_ptr<TiffSource> source;  // the bytes `tiff` reads, at a fixed place
  TiffHandle tiff;                     // closed before `source` goes
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t compression = COMPRESSION_NONE;
  std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
  std::uint16_t bits = 1;     // per sample
  std::uint16_t samples = 1;  // per texel, extra samples included
  std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
  bool planar = false;        // one plane a sample, else every texel's samples together
  bool tiled = false;
  // The samples of the colour: 1 of grey or a palette index, 3 of RGB or
  // CIE L*a*b*, 4 of CMYK inks; 0 for every other kind.
  unsigned colourSamples = 0;
  // The sample that holds alpha: the first extra sample that ExtraSamples
  // marks as alpha, or the first past the colour in a file without the tag.
  // One the tag marks of unspecified meaning is not alpha, nor is one past
  // those it names. TIFF_NO_ALPHA where none is.
  int alphaAt = TIFF_NO_ALPHA;
  bool alphaAssociated = false;  // the colour is stored premultiplied by it
  // The tool reads the samples itself, a row at a time where strips hold
  // every texel's samples together: grey, RGB and CMYK of 1 to 16 unsigned
  // bits, CIE L*a*b* of 8 or 16, grey and RGB of 32 unsigned bits or of
  // floats, with any extra samples, and palette indices of 1 to 8 bits.
  // libtiff's RGBA reader, which takes extra samples of
  // unspecified meaning for premultiplied alpha, converts L*a*b* only
  // roughly and decodes a whole strip before its first row, reads the rest
  // (YCbCr).
  bool samplesRead = false;
  // Its samples are floats (of 16, 32 or 64 bits), of grey or RGB: linear
  // light, which the tool reads itself.
  bool floats = false;
};

// Opens the TIFF file of `size` bytes at `bytes`, which must outlive
// `page`, and reads its first page's fields into `page`. Returns false
// where libtiff cannot open it or a field it needs is missing.
bool readTiffPage(const unsigned char* bytes, std::size_t size, TiffPage& page);

// Returns true for a well-formed TIFF file, with what its check read
// (checkImage applies it).
bool checkTiff(const unsigned char* bytes, std::size_t size, TiffPage& page);

#endif  // VSC2DDS_FORMAT_TIFF_FILE_H_
