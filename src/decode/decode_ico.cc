// The DIB of an ICO or CUR entry decoded by the tool: its palette or colours, and its alpha or AND mask.
#include "decode/decode_ico.h"

#include <cstdint>

void decodeIco(const unsigned char* bytes, const IcoLayout& layout, RgbaImage& image) {
  const unsigned char* entry = bytes + layout.at;
  const unsigned char* palette = entry + layout.paletteAt;
  image.width = layout.width;
  image.height = layout.height;
  image.texels.resize(std::size_t(image.width) * image.height * 4);
  bool alphaInUse = false;
  for (unsigned y = 0; y < image.height; ++y) {
    // Rows are stored from the bottom.
    const unsigned char* row = entry + layout.colourAt + (image.height - 1 - y) * layout.colourRowBytes;
    unsigned char* out = image.texels.data() + std::size_t(y) * image.width * 4;
    for (unsigned x = 0; x < image.width; ++x, out += 4) {
      const unsigned char* colour = nullptr;
      if (layout.bits <= 8) {
        const unsigned bit = x * layout.bits;
        unsigned index = row[bit / 8] >> (8 - layout.bits - bit % 8) & ((1u << layout.bits) - 1);
        // An index past a short palette shows its first colour.
        if (index >= layout.paletteEntries) index = 0;
        colour = palette + 4 * index;
      } else {
        colour = row + x * (layout.bits / 8);
      }
      out[0] = colour[2];
      out[1] = colour[1];
      out[2] = colour[0];
      out[3] = layout.bits == 32 ? colour[3] : 255;
      alphaInUse = alphaInUse || (layout.bits == 32 && colour[3] != 0);
    }
  }
  if (alphaInUse) return;
  for (unsigned y = 0; y < image.height; ++y) {
    const unsigned char* mask = entry + layout.maskAt + (image.height - 1 - y) * layout.maskRowBytes;
    unsigned char* out = image.texels.data() + std::size_t(y) * image.width * 4;
    for (unsigned x = 0; x < image.width; ++x, out += 4) {
      const bool transparent = layout.hasMask && (mask[x / 8] >> (7 - x % 8) & 1) != 0;
      out[3] = transparent ? 0 : 255;
    }
  }
}
