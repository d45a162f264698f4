// TGA and BMP files rewritten before DevIL reads them, where DevIL would misread them as they are.
#include "texture/rewrite_for_devil.h"

#include <cstdint>

#include "check/byte_view.h"
#include "check/masks.h"
#include "dds/dds_for_devil.h"
#include "dds/dds_format.h"

namespace {

// Five bits each of red, green and blue, and a bit of alpha at 16 bits.
const TexelMasks X1R5G5B5 = {0x7C00, 0x03E0, 0x001F, 0};
const std::uint32_t TOP_BIT_ALPHA = 0x8000;

// Appends the `height` rows of `width` texels at `rows`, `rowBytes` apart
// and stored from the top when `topFirst`, widened to BGRA, the top row first.
void appendRowsFromTop(const unsigned char* rows, unsigned width, unsigned height,
                       std::size_t rowBytes, bool topFirst, unsigned texelBytes,
                       const TexelMasks& masks, std::vector<unsigned char>& out) {
  for (unsigned y = 0; y < height; ++y) {
    const unsigned row = topFirst ? y : height - 1 - y;
    appendWidenedTexels(rows + row * rowBytes, width, texelBytes, masks, out);
  }
}

// ---- TGA
const std::size_t TGA_HEADER_SIZE = 18;
const unsigned TGA_TOP_FIRST = 0x20;  // in the descriptor byte
const unsigned TGA_ALPHA_BITS = 0x0F;

struct TgaHeader {
  std::uint32_t idLength = 0, mapType = 0, imageType = 0, mapLength = 0, mapEntryBits = 0,
                width = 0, height = 0, bits = 0, descriptor = 0;
};

bool readTgaHeader(const ByteView& view, TgaHeader& h) {
  return view.u8(0, h.idLength) && view.u8(1, h.mapType) && view.u8(2, h.imageType) &&
         view.le16(5, h.mapLength) && view.u8(7, h.mapEntryBits) && view.le16(12, h.width) &&
         view.le16(14, h.height) && view.u8(16, h.bits) && view.u8(17, h.descriptor);
}

// The texels of a 15- or 16-bit image, RLE packets expanded; the check has
// made sure that they lie within the file and fill the image exactly.
std::vector<unsigned char> tgaTexels(const unsigned char* bytes, std::size_t at,
                                     const TgaHeader& h) {
  const std::size_t total = std::size_t(h.width) * h.height * 2;
  if ((h.imageType & 8) == 0) return std::vector<unsigned char>(bytes + at, bytes + at + total);
  std::vector<unsigned char> texels;
  texels.reserve(total);
  while (texels.size() < total) {
    const unsigned packet = bytes[at++];
    const std::size_t count = (packet & 0x7F) + 1;
    if (packet & 0x80) {
      for (std::size_t i = 0; i < count; ++i) texels.insert(texels.end(), bytes + at, bytes + at + 2);
      at += 2;
    } else {
      texels.insert(texels.end(), bytes + at, bytes + at + 2 * count);
      at += 2 * count;
    }
  }
  return texels;
}

// The alpha bit counts where the header gives the texels a bit of alpha
// and some texel sets it: a file that claims alpha and sets it nowhere is
// opaque, as its texels would otherwise all vanish.
bool alphaBitCounts(const std::vector<unsigned char>& texels, const TgaHeader& h) {
  if (h.bits != 16 || (h.descriptor & TGA_ALPHA_BITS) == 0) return false;
  for (std::size_t i = 1; i < texels.size(); i += 2) {
    if (texels[i] & 0x80) return true;
  }
  return false;
}

}  // namespace

ImageType tgaForDevil(const unsigned char* bytes, std::size_t size, std::vector<unsigned char>& out) {
  const ByteView view{bytes, size};
  TgaHeader h;
  if (!readTgaHeader(view, h)) return ImageType::Unknown;
  const unsigned kind = h.imageType & ~8u;
  const std::size_t mapBytes =
      h.mapType == 1 ? std::size_t(h.mapLength) * ((h.mapEntryBits + 7) / 8) : 0;
  const std::size_t idAt = TGA_HEADER_SIZE, mapAt = idAt + h.idLength, dataAt = mapAt + mapBytes;
  if (kind == 2 && (h.bits == 15 || h.bits == 16)) {
    const std::vector<unsigned char> texels = tgaTexels(bytes, dataAt, h);
    TexelMasks masks = X1R5G5B5;
    if (alphaBitCounts(texels, h)) masks.alpha = TOP_BIT_ALPHA;
    out = bgraDdsHeader(h.width, h.height, 1);
    appendRowsFromTop(texels.data(), h.width, h.height, std::size_t(h.width) * 2,
                      (h.descriptor & TGA_TOP_FIRST) != 0, 2, masks, out);
    return ImageType::Dds;
  }
  if ((kind == 2 || kind == 3) && h.mapType == 1) {
    out.assign(bytes, bytes + mapAt);
    out[1] = 0;                                  // no colour map
    for (std::size_t at = 3; at < 8; ++at) out[at] = 0;  // its first entry, length and bits
    out.insert(out.end(), bytes + dataAt, bytes + size);
    return ImageType::Tga;
  }
  if (kind == 1 && h.mapEntryBits == 15) {
    out.assign(bytes, bytes + mapAt);
    out[7] = 32;
    out[17] = static_cast<unsigned char>((h.descriptor & ~TGA_ALPHA_BITS) | 8);
    appendWidenedTexels(bytes + mapAt, h.mapLength, 2, X1R5G5B5, out);
    out.insert(out.end(), bytes + dataAt, bytes + size);
    return ImageType::Tga;
  }
  return ImageType::Unknown;
}

namespace {

// ---- BMP
const std::size_t BMP_INFO_AT = 14;
const std::uint32_t BMP_INFO_SIZE = 40;
const std::uint32_t BI_BITFIELDS = 3;

struct BmpInfo {
  std::uint32_t dataOffset = 0, headerSize = 0, width = 0, height = 0, bits = 0,
                compression = 0, coloursUsed = 0;
  bool topFirst = false;
};

bool readBmpInfo(const ByteView& view, BmpInfo& info) {
  if (!view.le32(10, info.dataOffset) || !view.le32(BMP_INFO_AT, info.headerSize) ||
      info.headerSize < BMP_INFO_SIZE || !view.le32(BMP_INFO_AT + 4, info.width) ||
      !view.le32(BMP_INFO_AT + 8, info.height) || !view.le16(BMP_INFO_AT + 14, info.bits) ||
      !view.le32(BMP_INFO_AT + 16, info.compression) ||
      !view.le32(BMP_INFO_AT + 32, info.coloursUsed)) {
    return false;
  }
  const std::int32_t height = static_cast<std::int32_t>(info.height);
  info.topFirst = height < 0;
  info.height = static_cast<std::uint32_t>(height < 0 ? -height : height);
  return true;
}

// Bit fields follow a 40-byte header, and lie at the same place inside the
// longer ones, which alone hold an alpha mask.
bool bmpMasks(const ByteView& view, const BmpInfo& info, TexelMasks& masks) {
  if (info.compression != BI_BITFIELDS) {
    masks = X1R5G5B5;
    return info.bits == 16;
  }
  const std::size_t at = BMP_INFO_AT + BMP_INFO_SIZE;
  if (!view.le32(at, masks.red) || !view.le32(at + 4, masks.green) ||
      !view.le32(at + 8, masks.blue)) {
    return false;
  }
  masks.alpha = 0;
  if (info.headerSize >= 56 && !view.le32(at + 12, masks.alpha)) return false;
  return masksAreSound(masks, info.bits);
}

}  // namespace

ImageType bmpForDevil(const unsigned char* bytes, std::size_t size, std::vector<unsigned char>& out) {
  const ByteView view{bytes, size};
  BmpInfo info;
  if (!readBmpInfo(view, info)) return ImageType::Unknown;  // an OS/2 header: DevIL reads it
  if (info.bits == 16 || info.compression == BI_BITFIELDS) {
    TexelMasks masks;
    const std::size_t rowBytes = (std::size_t(info.width) * info.bits + 31) / 32 * 4;
    if (!bmpMasks(view, info, masks) || !view.has(info.dataOffset, rowBytes * info.height)) {
      return ImageType::Unknown;
    }
    out = bgraDdsHeader(info.width, info.height, 1);
    appendRowsFromTop(bytes + info.dataOffset, info.width, info.height, rowBytes, info.topFirst,
                      info.bits / 8, masks, out);
    return ImageType::Dds;
  }
  const std::uint32_t most = info.bits <= 8 ? 1u << info.bits : 0;
  const std::uint32_t entries = most == 0 ? 0 : info.coloursUsed != 0 ? info.coloursUsed : most;
  const bool shortPalette = info.bits == 4 && entries < most;
  if (info.headerSize == BMP_INFO_SIZE && !shortPalette) return ImageType::Unknown;
  // The 40-byte header, the palette (all 16 entries at 4 bits), the data.
  const std::size_t paletteAt = BMP_INFO_AT + info.headerSize;
  const std::uint32_t written = shortPalette ? most : entries;
  out.assign(bytes, bytes + BMP_INFO_AT + BMP_INFO_SIZE);
  out[BMP_INFO_AT] = BMP_INFO_SIZE;
  const std::size_t newPaletteAt = out.size();
  out.insert(out.end(), bytes + paletteAt, bytes + paletteAt + std::size_t(entries) * 4);
  out.resize(newPaletteAt + std::size_t(written) * 4, 0);
  const std::uint32_t dataOffset = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), bytes + info.dataOffset, bytes + size);
  dds::putField(out, 2, static_cast<std::uint32_t>(out.size()));  // the file's size
  dds::putField(out, 10, dataOffset);
  dds::putField(out, BMP_INFO_AT + 32, most == 0 ? 0 : written);  // colours used
  return ImageType::Bmp;
}
