// The Radiance HDR check: the header, the resolution line, both sides, and every scanline within the file, its runs filling it exactly.
#include "check/image_check.h"
#include "format/byte_view.h"
#include "format/hdr_header.h"
#include "format/texture_side.h"

bool checkHdr(const unsigned char* bytes, std::size_t size, HdrHeader& header) {
  const ByteView view{bytes, size};
  if (!readHdrHeader(view, header) || !sidesFit(header.width, header.height)) return false;
  std::size_t at = header.scanlinesAt;
  for (std::uint64_t y = 0; y < header.height; ++y) {
    if (!decodeHdrScanline(view, at, header.width, nullptr)) return false;
  }
  return true;
}
