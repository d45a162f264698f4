// SGI images decoded by the tool: verbatim and run-length, 1 to 4 channels, 8 and 16 bits.
#include "decode/decode_sgi.h"

#include <cstdint>
#include <vector>

#include "common/memory.h"
#include "format/byte_view.h"

namespace {

// Reads the samples of row `y` (from the bottom) of `channel` into `samples`.
bool readRow(const ByteView& view, const SgiHeader& header, std::uint64_t y, unsigned channel,
             std::uint16_t* samples) {
  if (header.rle) {
    std::uint32_t at = 0, length = 0;
    const std::size_t index = header.rowIndex(y, channel);
    return view.be32(header.startTableAt() + 4 * index, at) &&
           view.be32(header.lengthTableAt() + 4 * index, length) &&
           decodeSgiRow(view, at, length, header.bytesPerSample, header.width, samples);
  }
  // Verbatim: each channel's plane of rows in turn.
  const std::uint64_t rowBytes = header.width * header.bytesPerSample;
  const std::size_t at = SGI_HEADER_SIZE + (std::size_t(channel) * header.height + y) * rowBytes;
  if (!view.has(at, rowBytes)) return false;
  const unsigned char* row = view.bytes + at;
  for (std::uint64_t x = 0; x < header.width; ++x) {
    samples[x] = header.bytesPerSample == 1
                     ? row[x]
                     : static_cast<std::uint16_t>(row[2 * x] << 8 | row[2 * x + 1]);
  }
  return true;
}

}  // namespace

bool decodeSgi(const unsigned char* bytes, std::size_t size, const SgiHeader& header,
               RgbaImage& image, bool releaseAsRead) {
  const ByteView view{bytes, size};
  image.width = static_cast<unsigned>(header.width);
  image.height = static_cast<unsigned>(header.height);
  image.texels.resize(std::size_t(image.width) * image.height * 4);
  std::vector<std::uint16_t> samples(image.width);
  // Which of RGBA each channel fills: grey fills all three colours.
  const bool colour = header.channels >= 3;
  const unsigned alphaChannel = header.channels % 2 == 0 ? header.channels - 1 : 4;
  // A channel at a time, in the order verbatim files store their planes,
  // which they are given back in as they are read.
  ReleaseAsRead release(bytes + SGI_HEADER_SIZE, releaseAsRead && !header.rle);
  const std::uint64_t rowBytes = header.width * header.bytesPerSample;
  for (unsigned channel = 0; channel < header.channels; ++channel) {
    for (unsigned y = 0; y < image.height; ++y) {
      unsigned char* row = image.texels.data() + std::size_t(image.height - 1 - y) * image.width * 4;
      if (!readRow(view, header, y, channel, samples.data())) {
        image = RgbaImage();
        return false;
      }
      for (unsigned x = 0; x < image.width; ++x) {
        const unsigned char value =
            header.bytesPerSample == 1
                ? static_cast<unsigned char>(samples[x])
                : static_cast<unsigned char>((samples[x] * 255u + 32767) / 65535);
        unsigned char* texel = row + 4 * x;
        if (channel == alphaChannel) {
          texel[3] = value;
        } else if (colour) {
          texel[channel] = value;
        } else {
          texel[0] = texel[1] = texel[2] = value;
        }
        if (channel == 0 && alphaChannel == 4) texel[3] = 255;
      }
      release.readUpTo(bytes + SGI_HEADER_SIZE + (std::size_t(channel) * header.height + y + 1) * rowBytes);
    }
  }
  return true;
}
