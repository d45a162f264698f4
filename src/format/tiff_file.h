// TIFF files held in memory, opened with libtiff at their first page, its messages kept off the console.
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

#endif  // VSC2DDS_FORMAT_TIFF_FILE_H_
