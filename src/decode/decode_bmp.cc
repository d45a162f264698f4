// BMP files of 16-bit texels or bit fields decoded by the tool, where DevIL would misread them.
#include "decode/decode_bmp.h"

#include "check/image_check.h"
#include "decode/widen_texels.h"
#include "format/bmp_header.h"

namespace {

bool readOwnLayout(const unsigned char* bytes, std::size_t size, BmpInfo& info,
                   TexelMasks& masks) {
  const ByteView view{bytes, size};
  if (!readBmpInfo(view, info) || (info.bitCount != 16 && info.compression != BI_BITFIELDS)) {
    return false;
  }
  if (info.compression != BI_BITFIELDS) {
    masks = BMP_X1R5G5B5;
    return true;
  }
  return readBmpMasks(view, info, masks);
}

}  // namespace

bool bmpNeedsOwnDecode(const unsigned char* bytes, std::size_t size) {
  BmpInfo info;
  TexelMasks masks;
  return readOwnLayout(bytes, size, info, masks);
}

bool decodeBmp(const unsigned char* bytes, std::size_t size, RgbaImage& image) {
  image = RgbaImage();
  BmpInfo info;
  TexelMasks masks;
  if (!bmpIsWellFormed(bytes, size) || !readOwnLayout(bytes, size, info, masks)) return false;
  image.width = info.width;
  image.height = info.height;
  image.texels.resize(std::size_t(info.width) * info.height * 4);
  const std::size_t rowBytes = info.rowBytes();
  for (unsigned y = 0; y < info.height; ++y) {
    const unsigned stored = info.topFirst ? y : info.height - 1 - y;
    widenTexels(bytes + info.dataOffset + stored * rowBytes, info.width, info.bitCount / 8, masks,
                image.texels.data() + std::size_t(y) * info.width * 4);
  }
  return true;
}
