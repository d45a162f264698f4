// OpenEXR files decoded through tinyexr: linear light, premultiplied by alpha, shown as an image viewer shows it.
#include "decode/decode_exr.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include "decode/narrow_texels.h"
#include "format/exr_header.h"
#include "format/half_float.h"
#include "image/linear_light.h"

namespace {

// An image as tinyexr loads it, freed with its holder once it loaded:
// a load that fails has freed what it allocated, and left the pointers.
struct ExrImage {
  EXRImage image;
  bool loaded = false;
  ExrImage() { InitEXRImage(&image); }
  ~ExrImage() {
    if (loaded) FreeEXRImage(&image);
  }
  ExrImage(const ExrImage&) = delete;
  ExrImage& operator=(const ExrImage&) = delete;
};

// Where each of R, G, B and A is among a file's channels, -1 for none;
// grey is its one channel, whatever its name.
struct ChannelPlaces {
  int of[4] = {-1, -1, -1, -1};
};

ChannelPlaces placesOf(const EXRHeader& header, const ExrLayout& layout) {
  ChannelPlaces places;
  if (layout.grey) {
    for (int& place : places.of) place = 0;
    places.of[3] = -1;
    return places;
  }
  static const char* const NAMES[4] = {"R", "G", "B", "A"};
  for (int c = 0; c < header.num_channels; ++c) {
    for (int k = 0; k < 4; ++k) {
      if (std::strcmp(header.channels[c].name, NAMES[k]) == 0) places.of[k] = c;
    }
  }
  return places;
}

// The light of sample `index` of a plane of samples of tinyexr's type `type`.
float sampleOf(const unsigned char* plane, int type, std::size_t index) {
  if (type == TINYEXR_PIXELTYPE_HALF) {
    std::uint16_t half;
    std::memcpy(&half, plane + index * 2, 2);
    return floatOfHalf(half);
  }
  if (type == TINYEXR_PIXELTYPE_UINT) {  // the whole range of 32 bits is 0 to 1, as TIFF's
    std::uint32_t whole;
    std::memcpy(&whole, plane + index * 4, 4);
    return static_cast<float>(whole / 4294967295.0);
  }
  float value;
  std::memcpy(&value, plane + index * 4, 4);
  return value;
}

// Writes the texel shown for sample `index` of the planes `planes` (one
// for each of the file's channels) at `out`.
void showTexel(const EXRHeader& header, const ChannelPlaces& places, unsigned char* const* planes,
               std::size_t index, unsigned char* out) {
  float light[4] = {0, 0, 0, 1};
  for (int k = 0; k < 4; ++k) {
    const int c = places.of[k];
    if (c >= 0) light[k] = sampleOf(planes[c], header.pixel_types[c], index);
  }
  const double alpha = light[3];
  for (int k = 0; k < 3; ++k) out[k] = alpha > 0 ? srgbOfLinear(light[k] / alpha) : 0;
  out[3] = eightBitAlpha(alpha);
}

}  // namespace

bool decodeExr(const unsigned char* bytes, std::size_t size, const ExrLayout& layout,
               RgbaImage& image) {
  ExrHeader parsed(bytes, size);
  if (!parsed.parsed()) return false;
  EXRHeader& header = parsed.get();
  // Each sample stays of its stored type: tinyexr's float RGBA of the
  // whole image would take 16 bytes a texel, four times the texels'.
  for (int c = 0; c < header.num_channels; ++c) {
    header.requested_pixel_types[c] = header.pixel_types[c];
  }
  ExrImage loaded;
  const char* error = nullptr;
  int result = TINYEXR_ERROR_INVALID_DATA;
  try {
    result = LoadEXRImageFromMemory(&loaded.image, &header, bytes, size, &error);
  } catch (const std::exception&) {
    // tinyexr's checked vector reads throw where it misreads a file; what
    // it allocated before stays.
    return false;
  }
  if (error != nullptr) FreeEXRErrorMessage(error);
  loaded.loaded = result == TINYEXR_SUCCESS;
  const EXRImage& exr = loaded.image;
  if (result != TINYEXR_SUCCESS || exr.width != int(layout.width) ||
      exr.height != int(layout.height) || exr.num_channels != header.num_channels) {
    return false;
  }
  const ChannelPlaces places = placesOf(header, layout);
  image.width = layout.width;
  image.height = layout.height;
  image.texels.resize(std::size_t(image.width) * image.height * 4);
  unsigned char* texels = image.texels.data();
  // Each chunk names its own rows, and the line order only says how the
  // chunks follow one another in the file, but tinyexr turns the rows of
  // every other order upside down: the whole image's, or each tile's within
  // the tile's full height. Here they are read back from where it put them.
  const bool turned = header.line_order != 0;
  if (!header.tiled) {
    if (exr.images == nullptr) return false;
    for (std::size_t y = 0; y < image.height; ++y) {
      const std::size_t from = (turned ? image.height - 1 - y : y) * image.width;
      for (std::size_t x = 0; x < image.width; ++x) {
        showTexel(header, places, exr.images, from + x, texels + (y * image.width + x) * 4);
      }
    }
    return true;
  }
  // A tile's samples lie in rows of the full tile width, its own narrower
  // at the right and bottom edges. Every texel must come from one tile.
  if (exr.tiles == nullptr || header.tile_size_x < 1 || header.tile_size_y < 1) return false;
  const std::size_t tileWidth = std::size_t(header.tile_size_x);
  const std::size_t tileHeight = std::size_t(header.tile_size_y);
  const std::size_t across = (image.width + tileWidth - 1) / tileWidth;
  const std::size_t down = (image.height + tileHeight - 1) / tileHeight;
  if (exr.num_tiles < 0 || std::size_t(exr.num_tiles) != across * down) return false;
  std::vector<bool> filled(across * down, false);
  for (int t = 0; t < exr.num_tiles; ++t) {
    const EXRTile& tile = exr.tiles[t];
    if (tile.images == nullptr || tile.offset_x < 0 || tile.offset_y < 0 ||
        std::size_t(tile.offset_x) >= across || std::size_t(tile.offset_y) >= down) {
      return false;
    }
    const std::size_t left = std::size_t(tile.offset_x) * tileWidth;
    const std::size_t top = std::size_t(tile.offset_y) * tileHeight;
    const std::size_t width = std::min(tileWidth, image.width - left);
    const std::size_t height = std::min(tileHeight, image.height - top);
    const std::size_t place = std::size_t(tile.offset_y) * across + std::size_t(tile.offset_x);
    if (filled[place] || tile.width != int(width) || tile.height != int(height)) return false;
    filled[place] = true;
    for (std::size_t y = 0; y < height; ++y) {
      const std::size_t from = (turned ? tileHeight - 1 - y : y) * tileWidth;
      for (std::size_t x = 0; x < width; ++x) {
        showTexel(header, places, tile.images, from + x,
                  texels + ((top + y) * image.width + left + x) * 4);
      }
    }
  }
  return true;
}
