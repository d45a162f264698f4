// TGA files decoded by the tool: every kind, depth, origin and RLE packet.
#include "decode/decode_tga.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "decode/widen_texels.h"
#include "format/masks.h"
#include "format/tga_header.h"

namespace {

// Five bits each of red, green and blue, and the top bit for alpha.
const TexelMasks X1R5G5B5 = {0x7C00, 0x03E0, 0x001F, 0};
const std::uint32_t TOP_BIT_ALPHA = 0x8000;

// Returns the texels in the order the file holds them, each `texelBytes`
// wide: in the file itself, or RLE packets expanded into `expanded`. The
// check has walked the packets.
const unsigned char* storedTexels(const unsigned char* bytes, std::size_t size,
                                  const TgaHeader& h, std::vector<unsigned char>& expanded) {
  const std::size_t texelBytes = h.texelBytes();
  const std::size_t total = std::size_t(h.width) * h.height * texelBytes;
  std::size_t at = h.dataAt();
  if (!h.rle()) return bytes + at;
  expanded.resize(total);
  for (std::size_t filled = 0; filled < total && at < size;) {
    const unsigned packet = bytes[at++];
    const std::size_t count = (packet & 0x7F) + 1;
    const std::size_t run = std::min(count * texelBytes, total - filled);
    if (packet & 0x80) {
      for (std::size_t i = 0; i < run; i += texelBytes) {
        std::memcpy(&expanded[filled + i], bytes + at, texelBytes);
      }
      at += texelBytes;
    } else {
      std::memcpy(&expanded[filled], bytes + at, run);
      at += count * texelBytes;
    }
    filled += run;
  }
  return expanded.data();
}

bool someTopBitSet(const unsigned char* stored, std::size_t bytes) {
  for (std::size_t i = 1; i < bytes; i += 2) {
    if (stored[i] & 0x80) return true;
  }
  return false;
}

// Widens `count` texels of `bits` bits at `texels` (15 or 16 bits: X1R5G5B5
// with `alpha` bit; 24: BGR; 32: BGRA; 8 and 16 with `grey`: grey and alpha).
void toRgba(const unsigned char* texels, std::size_t count, unsigned bits, bool grey,
            const TexelMasks& narrow, unsigned char* rgba) {
  if ((bits == 15 || bits == 16) && !grey) {
    widenTexels(texels, count, 2, narrow, rgba);
    return;
  }
  const std::size_t texelBytes = (bits + 7) / 8;
  for (std::size_t i = 0; i < count; ++i, texels += texelBytes, rgba += 4) {
    if (grey) {
      rgba[0] = rgba[1] = rgba[2] = texels[0];
      rgba[3] = bits == 16 ? texels[1] : 255;
    } else {
      rgba[0] = texels[2];
      rgba[1] = texels[1];
      rgba[2] = texels[0];
      rgba[3] = bits == 32 ? texels[3] : 255;
    }
  }
}

}  // namespace

void decodeTga(const unsigned char* bytes, std::size_t size, const TgaHeader& h,
               RgbaImage& image) {
  image = RgbaImage();
  std::vector<unsigned char> expanded;
  const unsigned char* stored = storedTexels(bytes, size, h, expanded);
  const std::size_t texelBytes = h.texelBytes();
  const bool grey = h.kind() == TGA_GREY;
  TexelMasks narrow = X1R5G5B5;
  if (h.kind() == TGA_TRUE_COLOUR && h.bits == 16 && (h.descriptor & TGA_ALPHA_BITS) != 0 &&
      someTopBitSet(stored, std::size_t(h.width) * h.height * texelBytes)) {
    narrow.alpha = TOP_BIT_ALPHA;
  }
  // A mapped image's entries are decoded once, then looked up.
  std::vector<unsigned char> map;
  if (h.kind() == TGA_MAPPED) {
    map.resize(std::size_t(h.mapLength) * 4);
    toRgba(bytes + h.mapAt(), h.mapLength, h.mapEntryBits, false, X1R5G5B5, map.data());
  }
  image.width = h.width;
  image.height = h.height;
  image.texels.resize(std::size_t(h.width) * h.height * 4);
  const bool topFirst = (h.descriptor & TGA_TOP_FIRST) != 0;
  const bool rightFirst = (h.descriptor & TGA_RIGHT_FIRST) != 0;
  std::vector<unsigned char> row(std::size_t(h.width) * 4);
  for (unsigned y = 0; y < h.height; ++y) {
    const unsigned char* source = stored + std::size_t(y) * h.width * texelBytes;
    if (h.kind() == TGA_MAPPED) {
      for (unsigned x = 0; x < h.width; ++x) std::memcpy(&row[x * 4], &map[source[x] * 4], 4);
    } else {
      toRgba(source, h.width, h.bits, grey, narrow, row.data());
    }
    const unsigned targetRow = topFirst ? y : h.height - 1 - y;
    unsigned char* target = image.texels.data() + std::size_t(targetRow) * h.width * 4;
    for (unsigned x = 0; x < h.width; ++x) {
      const unsigned targetColumn = rightFirst ? h.width - 1 - x : x;
      std::memcpy(target + targetColumn * 4, &row[x * 4], 4);
    }
  }
}
