// Test helper: OpenEXR files of scanlines or tiles, written by tinyexr into memory.
#include "exr_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <tinyexr.h>

// Interleaved float samples are split into one plane per channel, cut into tiles where asked, and
// handed to tinyexr to encode. The image and header structures only borrow pointers into local
// vectors, so those vectors must keep their size and outlive the save call. Tiled and scanline
// files differ only in which image pointers are set and in the extra header fields for tiles.
std::string exrBytes(unsigned width, unsigned height, const std::string& names,
                     const std::vector<float>& samples, bool half, int compression,
                     unsigned tileSide) {
  std::string sorted = names;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t texels = std::size_t(width) * height, channels = names.size();
  std::vector<std::vector<float>> planes(channels, std::vector<float>(texels));
  for (std::size_t c = 0; c < channels; ++c) {
    // Finds where the sorted channel sits in the caller's order: "RGBA" sorts to "ABGR", so plane
    // 0 takes sample 3 of each texel. The letters must differ, since find returns the first match.
    const std::size_t from = names.find(sorted[c]);
    for (std::size_t i = 0; i < texels; ++i) planes[c][i] = samples[i * channels + from];
  }
  std::vector<unsigned char*> images;
  for (auto& plane : planes) images.push_back(reinterpret_cast<unsigned char*>(plane.data()));
  std::vector<EXRChannelInfo> infos(channels);
  // The planes are floats in memory either way; tinyexr converts them to the stored type when it
  // saves.
  std::vector<int> given(channels, TINYEXR_PIXELTYPE_FLOAT),
      stored(channels, half ? TINYEXR_PIXELTYPE_HALF : TINYEXR_PIXELTYPE_FLOAT);
  for (std::size_t c = 0; c < channels; ++c) {
    // Zeroing also ends the name after its single letter.
    std::memset(&infos[c], 0, sizeof infos[c]);
    infos[c].name[0] = sorted[c];
  }
  EXRImage image;
  InitEXRImage(&image);
  image.num_channels = static_cast<int>(channels);
  // Each tile's samples in rows of the full tile side, as tinyexr reads them.
  std::vector<EXRTile> tiles;
  std::vector<std::vector<float>> tilePlanes;
  std::vector<std::vector<unsigned char*>> tileImages;
  if (tileSide == 0) {
    image.images = images.data();
  } else {
    // Rounds up so that a partial tile at the edge counts: width 100 with side 64 gives two
    // across.
    const unsigned across = (width + tileSide - 1) / tileSide, down = (height + tileSide - 1) / tileSide;
    tiles.resize(std::size_t(across) * down);
    // All planes are allocated before the loop takes pointers into them.
    tilePlanes.resize(tiles.size() * channels, std::vector<float>(std::size_t(tileSide) * tileSide));
    tileImages.resize(tiles.size());
    for (std::size_t t = 0; t < tiles.size(); ++t) {
      EXRTile& tile = tiles[t];
      std::memset(&tile, 0, sizeof tile);
      // Offsets count tiles, not texels: with two across, tile 3 is at (1, 1).
      tile.offset_x = static_cast<int>(t % across);
      tile.offset_y = static_cast<int>(t / across);
      // Edge tiles shrink to what is left of the image: for width 100 and side 64, the second is
      // 36 wide.
      tile.width = static_cast<int>(std::min(tileSide, width - tile.offset_x * tileSide));
      tile.height = static_cast<int>(std::min(tileSide, height - tile.offset_y * tileSide));
      for (std::size_t c = 0; c < channels; ++c) {
        std::vector<float>& plane = tilePlanes[t * channels + c];
        for (int y = 0; y < tile.height; ++y) {
          for (int x = 0; x < tile.width; ++x) {
            // Source rows are `width` apart but tile rows `tileSide` apart. In tile (1, 0) of that
            // image, row 2 starts at source texel 2 * 100 + 64 = 264.
            plane[std::size_t(y) * tileSide + x] =
                planes[c][(std::size_t(tile.offset_y) * tileSide + y) * width + tile.offset_x * tileSide + x];
          }
        }
        tileImages[t].push_back(reinterpret_cast<unsigned char*>(plane.data()));
      }
      // Taken after the last push_back, as growing the list could move it.
      tile.images = tileImages[t].data();
    }
    image.tiles = tiles.data();
    image.num_tiles = static_cast<int>(tiles.size());
  }
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  // Its arrays belong to the vectors above, so it must not go to FreeEXRHeader, which would free
  // them.
  EXRHeader header;
  InitEXRHeader(&header);
  header.num_channels = static_cast<int>(channels);
  header.channels = infos.data();
  header.pixel_types = given.data();
  header.requested_pixel_types = stored.data();
  header.compression_type = compression;
  if (tileSide != 0) {
    header.tiled = 1;
    header.tile_size_x = header.tile_size_y = static_cast<int>(tileSide);
    header.tile_level_mode = TINYEXR_TILE_ONE_LEVEL;
    // tinyexr counts the tiles from the windows, not from the image.
    header.data_window = {0, 0, static_cast<int>(width) - 1, static_cast<int>(height) - 1};
    header.display_window = header.data_window;
  }
  unsigned char* memory = nullptr;
  const char* error = nullptr;
  const std::size_t size = SaveEXRImageToMemory(&image, &header, &memory, &error);
  if (error != nullptr) FreeEXRErrorMessage(error);
  std::string bytes;
  if (size > 0 && memory != nullptr) bytes.assign(reinterpret_cast<const char*>(memory), size);
  // tinyexr allocates the buffer with malloc, and the bytes are copied out first; free accepts
  // null after a failure.
  std::free(memory);
  return bytes;
}
