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
bool blendedWithWhite(const unsigned char* texels, std::size_t bytes) {
  const int ROUNDING = 2;
  for (std::size_t i = 0; i < bytes; i += 4) {
    const int alpha = texels[i + 3];
    for (int c = 0; c < 3; ++c) {
      if (texels[i + c] + alpha < 255 - ROUNDING) return false;
    }
  }
  return true;
}

// Takes the white out of a colour that Photoshop blended with white by
// its alpha.
void removeWhiteBlend(unsigned char* texels, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; i += 4) {
    const int alpha = texels[i + 3];
    if (alpha == 255) continue;
    for (int c = 0; c < 3; ++c) {
      const int stored = texels[i + c];
      const int colour = alpha == 0 ? 0 : (255 * (stored - 255 + alpha) + alpha / 2) / alpha;
      texels[i + c] = static_cast<unsigned char>(colour < 0 ? 0 : colour > 255 ? 255 : colour);
    }
  }
}

// Puts one channel's row of samples into a row of texels of `channels`
// bytes: `channel` of the image's `colours` (the first extra one is alpha).
void putChannel(const unsigned char* row, const PsdLayout& layout, std::uint32_t channel,
                std::uint32_t colours, const unsigned char* palette, unsigned channels,
                unsigned char* out) {
  const std::uint32_t depth = layout.depth;
  const std::size_t width = layout.width;
  for (std::size_t x = 0; x < width; ++x, out += channels) {
    const unsigned char value = sampleOf(row, x, depth);
    if (channel >= colours) {
      out[3] = value;
    } else if (layout.mode == PSD_INDEXED) {
      for (int c = 0; c < 3; ++c) out[c] = palette[c * 256 + value];
    } else if (colours == 1) {
      out[0] = out[1] = out[2] = value;
    } else if (channel == 3) {
      // The black ink comes after the other three, which the rows before
      // it hold whole: Photoshop stores inks inverted, as the light each
      // leaves, 255 where there is none.
      for (int c = 0; c < 3; ++c) out[c] = lightLeftByInks(out[c], value);
    } else {
      out[channel] = value;
    }
  }
}

}  // namespace

OwnDecode decodePsd(const unsigned char* bytes, const PsdLayout& layout, UninitializedBytes& texels,
                    LevelView& view, DecodedRows* rows, bool releaseAsRead) {
  const std::uint32_t colours = layout.colourChannels();
  const ByteLayout texelLayout = rgbOrRgba(layout.usedChannels() > colours);
  const unsigned channels = texelLayout.channels;
  // Every channel's plane in turn, and the white taken out at the end: the
  // rows are whole only then.
  return decodeRowsInto(layout.width, layout.height, texelLayout, texels, view, rows,
                        [&](unsigned char* into, DecodedRows*) {
    // Every texel is written by the first channel, and its alpha by the
    // alpha channel, so none is set beforehand.
    const unsigned char* palette = bytes + layout.paletteAt;
    const std::size_t rowBytes = layout.rowBytes();
    const std::uint64_t storedRows = std::uint64_t(layout.channels) * layout.height;
    // Raw rows follow one another; packed ones follow their lengths.
    std::size_t at = layout.dataAt + (layout.compression == PSD_RLE ? storedRows * 2 : 0);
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
        putChannel(row, layout, channel, colours, palette, channels,
                   into + std::size_t(y) * layout.width * channels);
      }
    }
    const std::size_t bytesOfTexels = std::size_t(layout.width) * layout.height * channels;
    if (layout.mergedTransparency && (layout.mode == PSD_GREY || layout.mode == PSD_RGB) &&
        channels == 4 && blendedWithWhite(into, bytesOfTexels)) {
      removeWhiteBlend(into, bytesOfTexels);
    }
    return true;
  });
}
