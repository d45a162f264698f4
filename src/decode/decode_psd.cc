// PSD files decoded by the tool: the merged image stored after the layers, grey, indexed, RGB or CMYK, with its alpha.
#include "decode/decode_psd.h"

#include <cstdint>
#include <vector>

#include "common/memory.h"
#include "decode/ink_light.h"
#include "format/psd_layout.h"

namespace {

// Sample `x` of a row of 8- or 16-bit (big-endian) samples, as 8 bits.
unsigned char sampleOf(const unsigned char* row, std::size_t x, std::uint32_t depth) {
  if (depth == 8) return row[x];
  const unsigned value = unsigned(row[2 * x]) << 8 | row[2 * x + 1];
  return static_cast<unsigned char>((value * 255u + 32767u) / 65535u);
}

// True where every colour could have been blended with white by its alpha:
// stored = alpha * colour + (1 - alpha) * white is never below 255 - alpha
// (within rounding). Some writers (ImageMagick) mark the merged image's
// transparency as Photoshop does but store the colour unblended, which
// this tells apart.
bool blendedWithWhite(const RgbaImage& image) {
  const int ROUNDING = 2;
  for (std::size_t i = 0; i < image.texels.size(); i += 4) {
    const int alpha = image.texels[i + 3];
    for (int c = 0; c < 3; ++c) {
      if (image.texels[i + c] + alpha < 255 - ROUNDING) return false;
    }
  }
  return true;
}

// Takes the white out of a colour that Photoshop blended with white by
// its alpha.
void removeWhiteBlend(RgbaImage& image) {
  for (std::size_t i = 0; i < image.texels.size(); i += 4) {
    const int alpha = image.texels[i + 3];
    if (alpha == 255) continue;
    for (int c = 0; c < 3; ++c) {
      const int stored = image.texels[i + c];
      const int colour = alpha == 0 ? 0 : (255 * (stored - 255 + alpha) + alpha / 2) / alpha;
      image.texels[i + c] = static_cast<unsigned char>(colour < 0 ? 0 : colour > 255 ? 255 : colour);
    }
  }
}

}  // namespace

bool decodePsd(const unsigned char* bytes, const PsdLayout& layout, RgbaImage& image,
               bool releaseAsRead) {
  image = RgbaImage();
  image.width = layout.width;
  image.height = layout.height;
  // Every texel is written by the first channel, opaque until an alpha
  // channel says otherwise, so none is set beforehand.
  image.texels.resize(std::size_t(layout.width) * layout.height * 4);
  const std::uint32_t colours = layout.colourChannels();
  const unsigned char* palette = bytes + layout.paletteAt;
  const std::size_t rowBytes = layout.rowBytes();
  const std::uint64_t rows = std::uint64_t(layout.channels) * layout.height;
  // Raw rows follow one another; packed ones follow their lengths.
  std::size_t at = layout.dataAt + (layout.compression == PSD_RLE ? rows * 2 : 0);
  std::vector<unsigned char> unpacked(rowBytes);
  // The rows, after the palette and the rows' lengths, which stay.
  ReleaseAsRead release(bytes + at, releaseAsRead);
  // The check has proven every row of every channel whole.
  for (std::uint32_t channel = 0; channel < layout.usedChannels(); ++channel) {
    for (std::uint32_t y = 0; y < layout.height; ++y) {
      const unsigned char* row = bytes + at;
      if (layout.compression == PSD_RLE) {
        const std::size_t length = layout.dataAt + (std::size_t(channel) * layout.height + y) * 2;
        const std::size_t packed = std::size_t(bytes[length]) << 8 | bytes[length + 1];
        unpackPsdRow(bytes + at, packed, rowBytes, unpacked.data());
        row = unpacked.data();
        at += packed;
      } else {
        at += rowBytes;
      }
      release.readUpTo(row == unpacked.data() ? bytes + at : row);
      unsigned char* out = image.texels.data() + std::size_t(y) * layout.width * 4;
      for (std::size_t x = 0; x < layout.width; ++x, out += 4) {
        const unsigned char value = sampleOf(row, x, layout.depth);
        if (channel == 0) out[3] = 255;
        if (channel >= colours) {
          out[3] = value;
        } else if (layout.mode == PSD_INDEXED) {
          for (int c = 0; c < 3; ++c) out[c] = palette[c * 256 + value];
        } else if (colours == 1) {
          out[0] = out[1] = out[2] = value;
        } else if (channel == 3) {
          // The black ink comes after the other three, which the rows
          // before it hold whole: Photoshop stores inks inverted, as the
          // light each leaves, 255 where there is none.
          for (int c = 0; c < 3; ++c) out[c] = lightLeftByInks(out[c], value);
        } else {
          out[channel] = value;
        }
      }
    }
  }
  if (layout.mergedTransparency && (layout.mode == PSD_GREY || layout.mode == PSD_RGB) &&
      layout.usedChannels() > colours && blendedWithWhite(image)) {
    removeWhiteBlend(image);
  }
  return true;
}
