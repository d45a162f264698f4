// Test helper: OpenEXR files of scanlines, written by tinyexr into memory.
#include "exr_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <tinyexr.h>

std::string exrBytes(unsigned width, unsigned height, const std::string& names,
                     const std::vector<float>& samples, bool half, int compression) {
  std::string sorted = names;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t texels = std::size_t(width) * height, channels = names.size();
  std::vector<std::vector<float>> planes(channels, std::vector<float>(texels));
  for (std::size_t c = 0; c < channels; ++c) {
    const std::size_t from = names.find(sorted[c]);
    for (std::size_t i = 0; i < texels; ++i) planes[c][i] = samples[i * channels + from];
  }
  std::vector<unsigned char*> images;
  for (auto& plane : planes) images.push_back(reinterpret_cast<unsigned char*>(plane.data()));
  std::vector<EXRChannelInfo> infos(channels);
  std::vector<int> given(channels, TINYEXR_PIXELTYPE_FLOAT),
      stored(channels, half ? TINYEXR_PIXELTYPE_HALF : TINYEXR_PIXELTYPE_FLOAT);
  for (std::size_t c = 0; c < channels; ++c) {
    std::memset(&infos[c], 0, sizeof infos[c]);
    infos[c].name[0] = sorted[c];
  }
  EXRImage image;
  InitEXRImage(&image);
  image.num_channels = static_cast<int>(channels);
  image.images = images.data();
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  EXRHeader header;
  InitEXRHeader(&header);
  header.num_channels = static_cast<int>(channels);
  header.channels = infos.data();
  header.pixel_types = given.data();
  header.requested_pixel_types = stored.data();
  header.compression_type = compression;
  unsigned char* memory = nullptr;
  const char* error = nullptr;
  const std::size_t size = SaveEXRImageToMemory(&image, &header, &memory, &error);
  if (error != nullptr) FreeEXRErrorMessage(error);
  std::string bytes;
  if (size > 0 && memory != nullptr) bytes.assign(reinterpret_cast<const char*>(memory), size);
  std::free(memory);
  return bytes;
}
