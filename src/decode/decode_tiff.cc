// TIFF files decoded by the tool through libtiff: the first page, its samples read by the tool where libtiff's RGBA reader would misread them and by that reader otherwise, turned upright.
#include "decode/decode_tiff.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "decode/narrow_texels.h"
#include "decode/own_decode.h"
#include "format/half_float.h"
#include "image/linear_light.h"

namespace {

// Sample `index` of a row of samples of `bits` bits each: 8, 16 and 32 in
// native order (as libtiff gives them), the others (1 to 15) packed from the
// high bits of each byte, across bytes where they must be.
std::uint64_t sampleAt(const unsigned char* row, std::size_t index, unsigned bits) {
  if (bits == 8) return row[index];
  if (bits == 16) {
    std::uint16_t value = 0;
    std::memcpy(&value, row + index * 2, 2);
    return value;
  }
  if (bits == 32) {
    std::uint32_t value = 0;
    std::memcpy(&value, row + index * 4, 4);
    return value;
  }
  const std::size_t bit = index * bits;
  const unsigned char* at = row + bit / 8;
  // Only the bytes that hold the sample are read: the last may end the row.
  unsigned held = 8 - bit % 8;
  std::uint32_t value = *at & ((1u << held) - 1);
  for (; held < bits; held += 8) value = value << 8 | *++at;
  return value >> (held - bits);
}

// A float sample of 16, 32 or 64 bits, in native order.
double floatSampleAt(const unsigned char* row, std::size_t index, unsigned bits) {
  if (bits == 16) {
    std::uint16_t half = 0;
    std::memcpy(&half, row + index * 2, 2);
    return floatOfHalf(half);
  }
  if (bits == 32) {
    float value = 0;
    std::memcpy(&value, row + index * 4, 4);
    return value;
  }
  double value = 0;
  std::memcpy(&value, row + index * 8, 8);
  return value;
}

std::uint64_t mostOf(unsigned bits) { return (std::uint64_t(1) << bits) - 1; }

// A sample of `bits` bits as 8 bits, rounded.
unsigned char eightBits(std::uint64_t value, unsigned bits) {
  const std::uint64_t most = mostOf(bits);
  return static_cast<unsigned char>((value * 255 + most / 2) / most);
}

// A colour sample of a texel whose alpha is `alpha`, both of `bits` bits,
// as 8 bits: as stored, or divided by the alpha where the file stores it
// premultiplied (at the samples' own precision, so that faint texels keep
// what colour they have).
unsigned char straight(std::uint64_t colour, std::uint64_t alpha, unsigned bits,
                       bool premultiplied) {
  if (!premultiplied) return eightBits(colour, bits);
  if (alpha == 0) return 0;
  if (bits == 32) {
    // colour * most would overflow: divide once, straight to 8 bits.
    const std::uint64_t value = (colour * 255 + alpha / 2) / alpha;
    return static_cast<unsigned char>(value > 255 ? 255 : value);
  }
  const std::uint64_t most = mostOf(bits);
  const std::uint64_t value = (colour * most + alpha / 2) / alpha;
  return eightBits(value > most ? most : value, bits);
}

// An opaque colour sample as libtiff's RGBA reader gives it, which earlier
// releases of the tool wrote: 1 to 8 bits scaled down, grey of 16 bits its
// high byte, other 16-bit samples rounded; the depths that reader does not
// read (9 to 15 and 32 bits) rounded.
unsigned char opaqueEightBits(std::uint64_t value, unsigned bits, bool grey) {
  if (bits > 8 && bits != 16) return eightBits(value, bits);
  if (bits <= 8) return static_cast<unsigned char>(value * 255 / mostOf(bits));
  return static_cast<unsigned char>(grey ? value >> 8 : (value + 128) / 257);
}

// CIE L*a*b* relative to the D65 white, as sRGB shows it, each channel
// rounded to 8 bits: L* from 0 to 100, a* and b* signed. The page's white
// shows as the display's white.
void labToSrgb(double l, double a, double b, unsigned char* rgb) {
  const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
  const double delta = 6.0 / 29;
  auto inverse = [delta](double t) {
    return t > delta ? t * t * t : 3 * delta * delta * (t - 4.0 / 29);
  };
  const double x = 0.95047 * inverse(fx), y = inverse(fy), z = 1.08883 * inverse(fz);
  const double linear[3] = {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                            -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                            0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
  for (int i = 0; i < 3; ++i) {
    const double v = std::min(1.0, std::max(0.0, linear[i]));
    const double encoded = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    rgb[i] = static_cast<unsigned char>(std::lround(encoded * 255));
  }
}

// A palette of 8-bit entries: the colour map's, or their high bytes where
// it holds 16-bit ones (as libtiff reads a map whose entries all lie below
// 256 as 8-bit).
struct Palette {
  std::vector<unsigned char> rgb;  // 3 bytes an index
};

bool readPalette(const TiffPage& page, Palette& palette) {
  std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (!TIFFGetField(page.tiff.get(), TIFFTAG_COLORMAP, &red, &green, &blue) || red == nullptr ||
      green == nullptr || blue == nullptr) {
    return false;
  }
  const std::size_t entries = std::size_t(1) << page.bits;
  bool wide = false;
  for (std::size_t i = 0; i < entries; ++i) wide = wide || red[i] > 255 || green[i] > 255 || blue[i] > 255;
  palette.rgb.resize(entries * 3);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::uint16_t entry[3] = {red[i], green[i], blue[i]};
    for (int c = 0; c < 3; ++c) {
      palette.rgb[i * 3 + c] = static_cast<unsigned char>(wide ? entry[c] >> 8 : entry[c]);
    }
  }
  return true;
}

// Puts the texel of `page` whose samples `sample(i)` gives into `out` as
// 8-bit RGBA. CMYK inks are turned into RGB as libtiff's RGBA reader turns
// them (each ink taken off the white the black ink leaves).
template <typename Sample>
void putTexel(const TiffPage& page, const Palette& palette, const Sample& sample,
              unsigned char* out) {
  const unsigned bits = page.bits;
  const std::uint64_t most = mostOf(bits);
  const bool opaque = page.alphaAt == TIFF_NO_ALPHA;
  const std::uint64_t alpha = opaque ? most : sample(page.alphaAt);
  const bool premultiplied = page.alphaAssociated;
  out[3] = eightBits(alpha, bits);
  switch (page.photometric) {
    case PHOTOMETRIC_PALETTE:
      std::memcpy(out, &palette.rgb[std::size_t(sample(0)) * 3], 3);
      return;
    case PHOTOMETRIC_CIELAB: {
      double l = sample(0) * 100.0 / most;
      // a* and b* are two's complement, of 8 bits or 16 (in 1/256ths).
      double a = bits == 8 ? std::int8_t(sample(1)) : std::int16_t(sample(1)) / 256.0;
      double b = bits == 8 ? std::int8_t(sample(2)) : std::int16_t(sample(2)) / 256.0;
      if (premultiplied) {
        if (alpha == 0) {
          out[0] = out[1] = out[2] = 0;
          return;
        }
        const double share = double(most) / alpha;
        l = std::min(100.0, l * share);
        a *= share;
        b *= share;
      }
      labToSrgb(l, a, b, out);
      return;
    }
    case PHOTOMETRIC_SEPARATED: {
      const std::uint64_t white = most - sample(3);
      for (int i = 0; i < 3; ++i) {
        const std::uint64_t light = white * (most - sample(i)) / most;
        out[i] = opaque && bits == 8 ? static_cast<unsigned char>(light)
                                     : straight(light, alpha, bits, premultiplied);
      }
      return;
    }
    case PHOTOMETRIC_RGB:
      for (int i = 0; i < 3; ++i) {
        out[i] = opaque ? opaqueEightBits(sample(i), bits, false)
                        : straight(sample(i), alpha, bits, premultiplied);
      }
      return;
    default: {  // grey, white as 0 where the photometric kind says so
      const std::uint64_t grey =
          page.photometric == PHOTOMETRIC_MINISWHITE ? most - sample(0) : sample(0);
      out[0] = out[1] = out[2] = opaque ? opaqueEightBits(grey, bits, true)
                                        : straight(grey, alpha, bits, premultiplied);
    }
  }
}

// Puts the texel of a page of float samples, grey or RGB, into `out`: its
// colour linear light, shown as an image viewer shows it, divided by alpha
// where the file stores it premultiplied; its alpha clamped to 0..1.
template <typename Sample>
void putFloatTexel(const TiffPage& page, const Sample& sample, unsigned char* out) {
  const double alpha = page.alphaAt == TIFF_NO_ALPHA ? 1.0 : sample(page.alphaAt);
  out[3] = eightBitAlpha(alpha);
  for (int c = 0; c < 3; ++c) {
    double light = sample(page.colourSamples == 3 ? c : 0);
    if (page.alphaAssociated) light = alpha > 0 ? light / alpha : 0.0;
    out[c] = srgbOfLinear(light);
  }
}

// Where the texels go: the level's rows as stored, of `channels` bytes a
// texel (RGB where the page has no alpha), a row of RGBA that putRow fills
// first, and who is told of the rows (null for no one, or where they are
// not shown as stored).
struct TexelTarget {
  unsigned char* texels;
  unsigned channels;
  std::vector<unsigned char> rgba;
  DecodedRows* rows;
};

// Puts `count` texels from the rows of samples `rows` (one a plane, or one
// for samples stored together) into `out` as 8-bit RGBA.
void putRgbaRow(const TiffPage& page, const Palette& palette, const unsigned char* const* rows,
                std::uint32_t count, unsigned char* out) {
  if (page.floats) {
    for (std::uint32_t x = 0; x < count; ++x, out += 4) {
      putFloatTexel(page,
                    [&](int s) {
                      return page.planar
                                 ? floatSampleAt(rows[s], x, page.bits)
                                 : floatSampleAt(rows[0], std::size_t(x) * page.samples + s, page.bits);
                    },
                    out);
    }
    return;
  }
  for (std::uint32_t x = 0; x < count; ++x, out += 4) {
    putTexel(page, palette,
             [&](int s) {
               return page.planar ? sampleAt(rows[s], x, page.bits)
                                  : sampleAt(rows[0], std::size_t(x) * page.samples + s, page.bits);
             },
             out);
  }
}

// Puts `count` texels of stored row `y` from column `left` on, from the rows
// of samples `rows`, into the target.
void putRow(const TiffPage& page, const Palette& palette, const unsigned char* const* rows,
            std::uint32_t count, std::uint32_t y, std::uint32_t left, TexelTarget& target) {
  unsigned char* out = target.texels + (std::size_t(y) * page.width + left) * target.channels;
  // Opaque 8-bit RGB stored together, as most files are: the samples are
  // the texels (opaqueEightBits keeps 8 bits as they are).
  if (target.channels == 3 && page.bits == 8 && page.photometric == PHOTOMETRIC_RGB && !page.floats &&
      !page.planar && page.samples == 3) {
    std::memcpy(out, rows[0], std::size_t(count) * 3);
    return;
  }
  if (target.channels == 4) {
    putRgbaRow(page, palette, rows, count, out);
    return;
  }
  putRgbaRow(page, palette, rows, count, target.rgba.data());
  for (std::uint32_t x = 0; x < count; ++x) std::memcpy(out + 3 * std::size_t(x), &target.rgba[4 * std::size_t(x)], 3);
}

// Reads the rows of a page whose strips hold every texel's samples
// together, one at a time, so that no more than a row of samples is held
// and a strip that does not decode fails at its first bad row.
bool readScanlines(const TiffPage& page, const Palette& palette, TexelTarget& target) {
  TIFF* tiff = page.tiff.get();
  const tmsize_t rowBytes = TIFFScanlineSize(tiff);
  if (rowBytes <= 0) return false;
  UninitializedBytes row(static_cast<std::size_t>(rowBytes));
  const unsigned char* rows[1] = {row.data()};
  for (std::uint32_t y = 0; y < page.height; ++y) {
    if (TIFFReadScanline(tiff, row.data(), y, 0) < 0) return false;
    putRow(page, palette, rows, page.width, y, 0, target);
    if (target.rows != nullptr) target.rows->rowsDecoded(y + 1);
  }
  return true;
}

// Reads the page in strips of one plane a sample, or in tiles, every
// plane's strip or tile of a place before its texels are put.
bool readChunks(const TiffPage& page, const Palette& palette, TexelTarget& target) {
  TIFF* tiff = page.tiff.get();
  std::uint32_t chunkWidth = page.width, chunkHeight = page.height;
  if (page.tiled) {
    if (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &chunkWidth) ||
        !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &chunkHeight)) {
      return false;
    }
  } else if (!TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &chunkHeight)) {
    return false;
  }
  chunkHeight = std::min(chunkHeight, page.height);
  if (chunkWidth == 0 || chunkHeight == 0) return false;
  const tmsize_t chunkBytes = page.tiled ? TIFFTileSize(tiff) : TIFFStripSize(tiff);
  if (chunkBytes <= 0) return false;
  const unsigned planes = page.planar ? page.samples : 1;
  const std::size_t step = page.planar ? 1 : page.samples;  // samples from a texel to the next
  const std::size_t rowBytes = (std::size_t(chunkWidth) * step * page.bits + 7) / 8;
  std::vector<UninitializedBytes> chunks(planes, UninitializedBytes(std::size_t(chunkBytes)));
  std::vector<const unsigned char*> rows(planes);
  for (std::uint32_t top = 0; top < page.height; top += chunkHeight) {
    const std::uint32_t height = std::min(chunkHeight, page.height - top);
    for (std::uint32_t left = 0; left < page.width; left += chunkWidth) {
      const std::uint32_t width = std::min(chunkWidth, page.width - left);
      for (unsigned plane = 0; plane < planes; ++plane) {
        const std::uint16_t p = static_cast<std::uint16_t>(plane);
        const tmsize_t got =
            page.tiled ? TIFFReadEncodedTile(tiff, TIFFComputeTile(tiff, left, top, 0, p),
                                             chunks[plane].data(), chunkBytes)
                       : TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, top, p),
                                              chunks[plane].data(), chunkBytes);
        if (got < 0 || std::size_t(got) < height * rowBytes) return false;
      }
      for (std::uint32_t y = 0; y < height; ++y) {
        for (unsigned plane = 0; plane < planes; ++plane) rows[plane] = chunks[plane].data() + y * rowBytes;
        putRow(page, palette, rows.data(), width, top + y, left, target);
      }
    }
    if (target.rows != nullptr) target.rows->rowsDecoded(top + height);
  }
  return true;
}

// Puts the texels of `page` into `texels`, the rows as stored, from its
// samples. Returns false at the first strip or tile that does not decode.
bool readSamples(const TiffPage& page, TexelTarget& target) {
  Palette palette;
  if (page.photometric == PHOTOMETRIC_PALETTE && !readPalette(page, palette)) return false;
  return !page.tiled && !page.planar ? readScanlines(page, palette, target)
                                     : readChunks(page, palette, target);
}

// RAII for the RGBA reader's state.
struct RgbaReader {
  TIFFRGBAImage state{};
  bool begun = false;
  ~RgbaReader() {
    if (begun) TIFFRGBAImageEnd(&state);
  }
};

// Puts the texels of `page` into `texels` through libtiff's RGBA reader,
// the rows as stored. Returns false where the reader cannot start or a
// strip or tile does not decode.
bool readThroughRgbaReader(const TiffPage& page, unsigned char* texels) {
  RgbaReader reader;
  char message[1024] = {};
  // Stop at the first strip or tile that does not decode, rather than
  // leave its texels as they were.
  if (!TIFFRGBAImageBegin(&reader.state, page.tiff.get(), 1, message)) return false;
  reader.begun = true;
  TIFFRGBAImage& state = reader.state;
  state.req_orientation = state.orientation;
  // libtiff writes each texel as one 32-bit value straight into the
  // texels, which are then read as bytes: no second copy of the page.
  if (!TIFFRGBAImageGet(&state, reinterpret_cast<std::uint32_t*>(texels), state.width,
                        state.height)) {
    return false;
  }
  for (std::size_t i = 0; i < std::size_t(page.width) * page.height; ++i) {
    std::uint32_t texel = 0;
    std::memcpy(&texel, texels + i * 4, 4);
    texels[i * 4] = static_cast<unsigned char>(TIFFGetR(texel));
    texels[i * 4 + 1] = static_cast<unsigned char>(TIFFGetG(texel));
    texels[i * 4 + 2] = static_cast<unsigned char>(TIFFGetB(texel));
    texels[i * 4 + 3] = static_cast<unsigned char>(TIFFGetA(texel));
  }
  return true;
}

// Where the texel stored at column `x` of row `y` of a `width` x `height`
// page shows, for each Orientation: rows from the top or the bottom,
// columns from the left or the right, and for 5 to 8 rows shown as columns.
std::size_t shownAt(unsigned orientation, std::size_t x, std::size_t y, std::size_t width,
                    std::size_t height) {
  switch (orientation) {
    case ORIENTATION_TOPRIGHT: return y * width + (width - 1 - x);
    case ORIENTATION_BOTRIGHT: return (height - 1 - y) * width + (width - 1 - x);
    case ORIENTATION_BOTLEFT: return (height - 1 - y) * width + x;
    case ORIENTATION_LEFTTOP: return x * height + y;
    case ORIENTATION_RIGHTTOP: return x * height + (height - 1 - y);
    case ORIENTATION_RIGHTBOT: return (width - 1 - x) * height + (height - 1 - y);
    case ORIENTATION_LEFTBOT: return (width - 1 - x) * height + y;
    default: return y * width + x;  // top left, and values the tag does not define
  }
}

bool transposes(unsigned orientation) {
  return orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT;
}

// Turns the `width` x `height` texels at `texels`, of `channels` bytes each,
// from the rows as stored to the way the Orientation tag says they show;
// libtiff's reader transposes none.
void showUpright(unsigned orientation, std::size_t width, std::size_t height, unsigned channels,
                 unsigned char* texels) {
  if (transposes(orientation)) {
    UninitializedBytes shown(width * height * channels);  // each texel moves once
    for (std::size_t y = 0; y < height; ++y) {
      for (std::size_t x = 0; x < width; ++x) {
        std::memcpy(&shown[shownAt(orientation, x, y, width, height) * channels],
                    texels + (y * width + x) * channels, channels);
      }
    }
    std::memcpy(texels, shown.data(), shown.size());
    return;
  }
  // Mirrors are their own inverse: each pair of texels swaps once.
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t from = y * width + x, to = shownAt(orientation, x, y, width, height);
      if (to > from) {
        std::swap_ranges(texels + from * channels, texels + (from + 1) * channels, texels + to * channels);
      }
    }
  }
}

}  // namespace

OwnDecode decodeTiff(const TiffPage& page, UninitializedBytes& texels, LevelView& view,
                     DecodedRows* rows) {
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  if (!TIFFGetFieldDefaulted(page.tiff.get(), TIFFTAG_ORIENTATION, &orientation)) {
    return OwnDecode::Failed;
  }
  // RGB where the tool reads samples without alpha; libtiff's reader
  // writes RGBA.
  const ByteLayout layout = rgbOrRgba(!page.samplesRead || page.alphaAt != TIFF_NO_ALPHA);
  const bool turned = transposes(orientation);
  // The rows show as stored (showUpright leaves them) for top left and the
  // values the tag does not define; only the tool's own reader tells them
  // as it goes.
  const bool toldAsRead =
      page.samplesRead && (orientation < ORIENTATION_TOPRIGHT || orientation > ORIENTATION_LEFTBOT);
  // Not zeroed: either reader fails unless it has written every texel, so
  // a page whose first strip is junk costs no more than that strip.
  return decodeRowsInto(turned ? page.height : page.width, turned ? page.width : page.height, layout,
                        texels, view, rows, [&](unsigned char* into, DecodedRows* told) {
                          TexelTarget target{into, layout.channels,
                                             std::vector<unsigned char>(layout.channels == 3 ? std::size_t(page.width) * 4 : 0),
                                             toldAsRead ? told : nullptr};
                          const bool ok = page.samplesRead ? readSamples(page, target)
                                                           : readThroughRgbaReader(page, into);
                          if (!ok) return false;
                          showUpright(orientation, page.width, page.height, layout.channels, into);
                          return true;
                        });
}
