// BMP files decoded by the tool where DevIL would misread them: OS/2's, 16-bit texels and bit fields.
#include "decode/decode_bmp.h"

#include "decode/widen_texels.h"
#include "format/bmp_header.h"

namespace {

// One row of `width` palette indices of `bits` bits each, packed from the
// high bits of each byte, looked up in the palette of 3-byte entries at
// `palette` (which the check has proven holds every index).
void lookUpRow(const unsigned char* row, unsigned width, unsigned bits,
               const unsigned char* palette, unsigned char* rgba) {
  for (unsigned x = 0; x < width; ++x, rgba += 4) {
    const std::size_t bit = std::size_t(x) * bits;
    const unsigned index = row[bit / 8] >> (8 - bits - bit % 8) & ((1u << bits) - 1);
    const unsigned char* entry = palette + index * 3;
    rgba[0] = entry[2];
    rgba[1] = entry[1];
    rgba[2] = entry[0];
    rgba[3] = 255;
  }
}

}  // namespace

bool bmpNeedsOwnDecode(const BmpInfo& info) {
  return info.core || info.bitCount == 16 || info.compression == BI_BITFIELDS;
}

OwnDecode decodeBmp(const unsigned char* bytes, const BmpInfo& info, UninitializedBytes& texels,
                    LevelView& view, DecodedRows* rows) {
  if (!bmpNeedsOwnDecode(info)) return OwnDecode::NotHere;
  const std::size_t rowBytes = info.rowBytes();
  const unsigned char* palette = bytes + BMP_INFO_AT + info.headerSize;
  return decodeRowsInto(info.width, info.height, ByteLayout(), texels, view, rows,
                        [&](unsigned char* rgba, DecodedRows* told) {
    // The whole file is there: rows stored from the bottom are read from
    // its end, so that the top rows come first either way.
    for (unsigned y = 0; y < info.height; ++y) {
      const unsigned stored = info.topFirst ? y : info.height - 1 - y;
      const unsigned char* row = bytes + info.dataOffset + stored * rowBytes;
      unsigned char* out = rgba + std::size_t(y) * info.width * 4;
      if (info.bitCount <= 8) {
        lookUpRow(row, info.width, info.bitCount, palette, out);
      } else {
        widenTexels(row, info.width, info.bitCount / 8, info.masks, out);
      }
      if (told != nullptr) told->rowsDecoded(y + 1);
    }
    return true;
  });
}
