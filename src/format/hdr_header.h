// The Radiance HDR (RGBE) header, its resolution line, and the scanlines that follow: flat and run-length; the Radiance HDR check: the header, the resolution line, both sides, and every scanline within the file, its runs filling it exactly.
#ifndef VSC2DDS_FORMAT_HDR_HEADER_H_
#define VSC2DDS_FORMAT_HDR_HEADER_H_

#include <cstddef>
#include <cstdint>

#include "format/byte_view.h"

struct HdrHeader {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  bool bottomFirst = false;  // "+Y": the first scanline is the bottom row
  std::size_t scanlinesAt = 0;
};

// Reads the header of a Radiance file: a first line starting "#?", lines
// of variables up to an empty line (a FORMAT other than 32-bit_rle_rgbe is
// refused; EXPOSURE and the rest are not read), then the resolution line
// "-Y height +X width" or "+Y height +X width". False where the header is
// cut off or a line is another.
bool readHdrHeader(const ByteView& view, HdrHeader& header);

// Decodes the scanline of `width` texels at `at` of `view` into `rgbe`
// (4 bytes a texel; nullptr only to check it) and moves `at` past it: new
// run-length (2, 2, then the width, and each of the four components in
// runs and literals that fill the width exactly), or flat texels. The old
// run-length texel (1, 1, 1, n) of Radiance's first releases is a dark
// texel here, as every current writer and reader takes it (a flat scanline
// of ImageMagick or stb holds such texels). Returns false where the
// scanline runs past the file or its runs past its width.
bool decodeHdrScanline(const ByteView& view, std::size_t& at, std::uint64_t width,
                       unsigned char* rgbe);

// Returns true for a well-formed Radiance HDR file, with what its check read
// (checkImage applies it).
bool checkHdr(const unsigned char* bytes, std::size_t size, HdrHeader& header);

#endif  // VSC2DDS_FORMAT_HDR_HEADER_H_
