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

// Puts one channel's `width` samples into a row of texels of `channels`
// bytes, at byte `slot` of each, or in all three colours for `grey`.
void putChannel(const std::uint16_t* samples, unsigned width, unsigned bytesPerSample,
                unsigned channels, unsigned slot, bool grey, unsigned char* row) {
  for (unsigned x = 0; x < width; ++x, row += channels) {
    const unsigned char value = bytesPerSample == 1
                                    ? static_cast<unsigned char>(samples[x])
                                    : static_cast<unsigned char>((samples[x] * 255u + 32767) / 65535);
    if (grey) {
      row[0] = row[1] = row[2] = value;
    } else {
      row[slot] = value;
    }
  }
}

}  // namespace

OwnDecode decodeSgi(const unsigned char* bytes, std::size_t size, const SgiHeader& header,
                    UninitializedBytes& texels, LevelView& view, DecodedRows* rows,
                    bool releaseAsRead) {
  const ByteView file{bytes, size};
  const unsigned width = static_cast<unsigned>(header.width);
  const unsigned height = static_cast<unsigned>(header.height);
  // Which of RGBA each channel fills: grey fills all three colours.
  const bool colour = header.channels >= 3;
  const unsigned alphaChannel = header.channels % 2 == 0 ? header.channels - 1 : 4;
  const ByteLayout layout = rgbOrRgba(alphaChannel != 4);
  const unsigned channels = layout.channels;
  std::vector<std::uint16_t> samples(width);
  // The bottom row comes first, and every channel's plane in turn: the rows
  // are whole only at the end.
  return decodeRowsInto(width, height, layout, texels, view, rows, [&](unsigned char* into, DecodedRows*) {
    // A channel at a time, in the order verbatim files store their planes,
    // which they are given back in as they are read.
    ReleaseAsRead release(bytes + SGI_HEADER_SIZE, releaseAsRead && !header.rle);
    const std::uint64_t rowBytes = header.width * header.bytesPerSample;
    for (unsigned channel = 0; channel < header.channels; ++channel) {
      for (unsigned y = 0; y < height; ++y) {
        if (!readRow(file, header, y, channel, samples.data())) return false;
        putChannel(samples.data(), width, header.bytesPerSample, channels,
                   channel == alphaChannel ? 3 : colour ? channel : 0,
                   channel != alphaChannel && !colour,
                   into + std::size_t(height - 1 - y) * width * channels);
        release.readUpTo(bytes + SGI_HEADER_SIZE + (std::size_t(channel) * header.height + y + 1) * rowBytes);
      }
    }
    return true;
  });
}
