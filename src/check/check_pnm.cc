// The Netpbm check: the header, both sides, and a raster the file's bytes can hold.
#include <cstdint>

#include "check/image_check.h"
#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/pnm_header.h"
#include "format/texture_side.h"

bool checkPnm(const unsigned char* bytes, std::size_t size, PnmHeader& header) {
  if (!readPnmHeader(ByteView{bytes, size}, header) || !sidesFit(header.width, header.height)) {
    return false;
  }
  const std::uint64_t left = size - header.rasterAt;
  // An ASCII sample takes a byte at least; the decode reads their values.
  if (header.ascii()) return declaredFits(header.width * header.height * header.channels, left, UNCODED);
  return declaredFits(header.height * header.rawRowBytes(), left, UNCODED);
}
