// TIFF files decoded by the tool through libtiff: the first page, every layout libtiff's RGBA reader converts, turned upright.
#include "decode/decode_tiff.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "check/image_check.h"
#include "format/tiff_file.h"

namespace {

// One sample of 8 or 16 bits, at its full precision.
std::uint32_t sampleAt(const unsigned char* samples, std::size_t index, unsigned bits) {
  if (bits == 8) return samples[index];
  std::uint16_t value = 0;
  std::memcpy(&value, samples + index * 2, 2);  // libtiff gives samples in native order
  return value;
}

// A sample of `bits` bits as 8 bits, rounded.
unsigned eightBits(std::uint64_t value, unsigned bits) {
  const std::uint64_t most = bits == 8 ? 255 : 65535;
  return static_cast<unsigned>((value * 255 + most / 2) / most);
}

// A colour sample of a texel whose alpha is `alpha`, both of `bits` bits,
// as 8 bits: as stored, or divided by the alpha where the file stores it
// premultiplied (at the samples' own precision, so that faint texels keep
// what colour they have).
unsigned straight(std::uint64_t colour, std::uint64_t alpha, unsigned bits, bool premultiplied) {
  if (!premultiplied) return eightBits(colour, bits);
  if (alpha == 0) return 0;
  const std::uint64_t most = bits == 8 ? 255 : 65535;
  const std::uint64_t value = (colour * most + alpha / 2) / alpha;
  return eightBits(value > most ? most : value, bits);
}

std::uint32_t packed(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r | g << 8 | b << 16 | a << 24;  // as TIFFGetR and the others read it
}

// The colour of a texel from its samples: three of RGB, or one of grey
// (white as 0 where the photometric kind says so).
struct Colour {
  unsigned r, g, b;
};
Colour colourOf(const TIFFRGBAImage& image, unsigned first, unsigned second, unsigned third) {
  if (image.photometric == PHOTOMETRIC_RGB) return {first, second, third};
  const unsigned most = image.bitspersample == 8 ? 255 : 65535;
  const unsigned grey = image.photometric == PHOTOMETRIC_MINISWHITE ? most - first : first;
  return {grey, grey, grey};
}

// The texel of a colour and alpha at the samples' own precision.
std::uint32_t texelOf(const TIFFRGBAImage& image, Colour colour, unsigned alpha) {
  const unsigned bits = image.bitspersample;
  const bool premultiplied = image.alpha == EXTRASAMPLE_ASSOCALPHA;
  return packed(straight(colour.r, alpha, bits, premultiplied),
                straight(colour.g, alpha, bits, premultiplied),
                straight(colour.b, alpha, bits, premultiplied), eightBits(alpha, bits));
}

// libtiff's own routines for colour with alpha premultiply unassociated
// alpha into the colour, which loses the colour of every texel that does
// not show in full, and drop the alpha of 16-bit grey. These put the
// texels as they are meant instead.
void putAlphaContig(TIFFRGBAImage* image, std::uint32_t* out, std::uint32_t, std::uint32_t,
                    std::uint32_t width, std::uint32_t height, std::int32_t fromSkew,
                    std::int32_t toSkew, unsigned char* samples) {
  const unsigned bits = image->bitspersample, perTexel = image->samplesperpixel;
  const unsigned alphaAt = image->photometric == PHOTOMETRIC_RGB ? 3 : 1;
  const std::size_t sampleBytes = bits / 8;
  for (; height > 0; --height) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned first = sampleAt(samples, 0, bits);
      const Colour colour = alphaAt == 3 ? colourOf(*image, first, sampleAt(samples, 1, bits),
                                                    sampleAt(samples, 2, bits))
                                         : colourOf(*image, first, first, first);
      *out++ = texelOf(*image, colour, sampleAt(samples, alphaAt, bits));
      samples += perTexel * sampleBytes;
    }
    out += toSkew;
    samples += std::ptrdiff_t(fromSkew) * perTexel * std::ptrdiff_t(sampleBytes);
  }
}

// The planes of grey arrive as red, green and blue alike.
void putAlphaSeparate(TIFFRGBAImage* image, std::uint32_t* out, std::uint32_t, std::uint32_t,
                      std::uint32_t width, std::uint32_t height, std::int32_t fromSkew,
                      std::int32_t toSkew, unsigned char* red, unsigned char* green,
                      unsigned char* blue, unsigned char* alpha) {
  const unsigned bits = image->bitspersample;
  const std::ptrdiff_t sampleBytes = bits / 8;
  for (; height > 0; --height) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const Colour colour = colourOf(*image, sampleAt(red, x, bits), sampleAt(green, x, bits),
                                     sampleAt(blue, x, bits));
      *out++ = texelOf(*image, colour, sampleAt(alpha, x, bits));
    }
    const std::ptrdiff_t step = (std::ptrdiff_t(width) + fromSkew) * sampleBytes;
    red += step;
    green += step;
    blue += step;
    alpha += step;
    out += toSkew;
  }
}

// True where the texels are colour or grey samples followed by alpha, of 8
// or 16 bits, which the routines above put.
bool putsOwnAlpha(const TIFFRGBAImage& image) {
  const bool rgb = image.photometric == PHOTOMETRIC_RGB;
  const bool grey = image.photometric == PHOTOMETRIC_MINISBLACK ||
                    image.photometric == PHOTOMETRIC_MINISWHITE;
  return (rgb || grey) && image.samplesperpixel >= (rgb ? 4 : 2) &&
         (image.bitspersample == 8 || image.bitspersample == 16) &&
         (image.alpha == EXTRASAMPLE_ASSOCALPHA || image.alpha == EXTRASAMPLE_UNASSALPHA);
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

// RAII for the RGBA reader's state.
struct RgbaReader {
  TIFFRGBAImage state{};
  bool begun = false;
  ~RgbaReader() {
    if (begun) TIFFRGBAImageEnd(&state);
  }
};

}  // namespace

bool decodeTiff(const unsigned char* bytes, std::size_t size, RgbaImage& image) {
  image = RgbaImage();
  if (!tiffIsWellFormed(bytes, size)) return false;
  TiffSource source{bytes, size};
  const TiffHandle tiff = openTiff(source);
  if (!tiff) return false;
  RgbaReader reader;
  char message[1024] = {};
  // Stop at the first strip or tile that does not decode, rather than
  // leave its texels as they were.
  if (!TIFFRGBAImageBegin(&reader.state, tiff.get(), 1, message)) return false;
  reader.begun = true;
  TIFFRGBAImage& state = reader.state;
  // The rows as stored: the orientation is applied below, transposes too,
  // which libtiff's reader does not do.
  const unsigned orientation = state.orientation;
  state.req_orientation = state.orientation;
  if (putsOwnAlpha(state)) {
    if (state.isContig) {
      state.put.contig = putAlphaContig;
    } else {
      state.put.separate = putAlphaSeparate;
    }
  }
  const std::size_t width = state.width, height = state.height;
  // libtiff writes each texel as one 32-bit value straight into the
  // texels, which are then read as bytes: no second copy of the page.
  // Zeroed: libtiff's reader, not the tool, decides which texels it writes.
  image.texels.assign(width * height * 4, 0);
  unsigned char* texels = image.texels.data();
  if (!TIFFRGBAImageGet(&state, reinterpret_cast<std::uint32_t*>(texels), state.width,
                        state.height)) {
    image = RgbaImage();
    return false;
  }
  for (std::size_t i = 0; i < width * height; ++i) {
    std::uint32_t texel = 0;
    std::memcpy(&texel, texels + i * 4, 4);
    texels[i * 4] = static_cast<unsigned char>(TIFFGetR(texel));
    texels[i * 4 + 1] = static_cast<unsigned char>(TIFFGetG(texel));
    texels[i * 4 + 2] = static_cast<unsigned char>(TIFFGetB(texel));
    texels[i * 4 + 3] = static_cast<unsigned char>(TIFFGetA(texel));
  }
  image.width = static_cast<unsigned>(transposes(orientation) ? height : width);
  image.height = static_cast<unsigned>(transposes(orientation) ? width : height);
  if (transposes(orientation)) {
    UninitializedBytes shown(image.texels.size());  // each texel moves once
    for (std::size_t y = 0; y < height; ++y) {
      for (std::size_t x = 0; x < width; ++x) {
        std::memcpy(&shown[shownAt(orientation, x, y, width, height) * 4],
                    texels + (y * width + x) * 4, 4);
      }
    }
    image.texels.swap(shown);
  } else {
    // Mirrors are their own inverse: each pair of texels swaps once.
    for (std::size_t y = 0; y < height; ++y) {
      for (std::size_t x = 0; x < width; ++x) {
        const std::size_t from = y * width + x, to = shownAt(orientation, x, y, width, height);
        if (to > from) std::swap_ranges(texels + from * 4, texels + from * 4 + 4, texels + to * 4);
      }
    }
  }
  return true;
}
