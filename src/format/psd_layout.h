// The layout of a PSD file's merged image: header fields, the sections before the image data, and its raw or PackBits rows; the PSD check: header and sections, and a merged image whose raw or PackBits rows of every channel lie within the file.
#ifndef VSC2DDS_FORMAT_PSD_LAYOUT_H_
#define VSC2DDS_FORMAT_PSD_LAYOUT_H_

#include <cstddef>
#include <cstdint>

#include "format/byte_view.h"

const std::uint32_t PSD_GREY = 1;  // colour modes
const std::uint32_t PSD_INDEXED = 2;
const std::uint32_t PSD_RGB = 3;
const std::uint32_t PSD_CMYK = 4;
// An indexed file's colour mode data: 256 reds, then 256 greens and blues.
const std::size_t PSD_PALETTE_BYTES = 768;
const std::uint32_t PSD_RAW = 0;   // compressions of the image data
const std::uint32_t PSD_RLE = 1;

struct PsdLayout {
  std::uint32_t channels = 0;  // stored, extra ones included
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t depth = 0;     // bits a sample: 8 or 16
  std::uint32_t mode = 0;      // PSD_GREY, PSD_INDEXED, PSD_RGB or PSD_CMYK
  std::uint32_t compression = PSD_RAW;
  // The merged image's transparency is its first extra channel, and its
  // colour is blended with white where that is not opaque: the file's layer
  // count is negative.
  bool mergedTransparency = false;
  // The file counts its layers as usual (a positive count): its extra
  // channels are alpha channels, saved selections, and the merged image is
  // opaque.
  bool layered = false;
  std::size_t dataAt = 0;      // the first row (or, with RLE, the row lengths)
  std::size_t paletteAt = 0;   // of an indexed file

  // The bytes of one row of one channel.
  std::size_t rowBytes() const { return std::size_t(width) * depth / 8; }
  // The channels that hold the colour: grey or an index, RGB, or CMYK.
  std::uint32_t colourChannels() const {
    return mode == PSD_RGB ? 3 : mode == PSD_CMYK ? 4 : 1;
  }
  // The channels that make the texels: the colour, then alpha where stored
  // (the first extra channel of a file without layers or with merged
  // transparency).
  std::uint32_t usedChannels() const {
    return channels > colourChannels() && !layered ? colourChannels() + 1 : colourChannels();
  }
};

// Reads the header and walks the colour mode data, image resources and
// layer and mask sections to the image data. False where a field is cut
// off or a section runs past the end, the signature or version (1; PSB's 2
// is not read) is another, the colour mode is not grey, indexed (8 bits,
// with its palette), RGB or CMYK with its channels, the depth is not 8 or
// 16, a side is 0 or above
// MAX_TEXTURE_SIDE, or the compression is not raw or RLE (ZIP is not read).
bool readPsdLayout(const ByteView& view, PsdLayout& layout);

// Unpacks the PackBits row of `packedBytes` bytes at `packed` into `out`
// (or, where `out` is null, only counts what it holds). Returns true when
// it holds exactly `rowBytes` bytes and every run header's data lies within
// the row.
bool unpackPsdRow(const unsigned char* packed, std::size_t packedBytes, std::size_t rowBytes,
                  unsigned char* out);

// Returns true for a well-formed PSD file, with what its check read
// (checkImage applies it).
bool checkPsd(const unsigned char* bytes, std::size_t size, PsdLayout& layout);

#endif  // VSC2DDS_FORMAT_PSD_LAYOUT_H_
