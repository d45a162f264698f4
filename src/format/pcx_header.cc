// The PCX header: the fields that decide the layout, and the run-length code of its data.
#include "format/pcx_header.h"

namespace {

const std::uint32_t MANUFACTURER = 0x0A;
const std::uint32_t RLE_ENCODING = 1;

}  // namespace

// Bits, planes and line bytes are read straight into `header`, so they may have changed when this
// returns false; width and height are set only on success.
bool readPcxHeader(const ByteView& view, PcxHeader& header) {
  std::uint32_t manufacturer = 0, version = 0, encoding = 0, xMin = 0, yMin = 0, xMax = 0,
                yMax = 0;
  if (!view.has(0, PCX_HEADER_SIZE) || !view.u8(0, manufacturer) || !view.u8(1, version) ||
      !view.u8(2, encoding) || !view.u8(3, header.bits) || !view.le16(4, xMin) ||
      !view.le16(6, yMin) || !view.le16(8, xMax) || !view.le16(10, yMax) ||
      !view.u8(65, header.planes) || !view.le16(66, header.lineBytes)) {
    return false;
  }
  if (manufacturer != MANUFACTURER || encoding != RLE_ENCODING ||
      (version != 0 && version != 2 && version != 3 && version != 4 && version != 5)) {
    return false;
  }
  // Tested before the subtraction, which is unsigned and would wrap.
  if (xMax < xMin || yMax < yMin) return false;
  // Both corners lie inside the window: 0 to 639 is 640 texels, and equal corners give 1.
  header.width = xMax - xMin + 1;
  header.height = yMax - yMin + 1;
  return true;
}
