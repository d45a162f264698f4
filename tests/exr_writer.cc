// Test helper: OpenEXR files of scanlines, tiles, levels and parts, written by the OpenEXR library into memory.
#include "exr_writer.h"

#include <cstdint>
#include <cstring>
#include <exception>

#include <half.h>
#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfMultiPartOutputFile.h>
#include <ImfOutputFile.h>
#include <ImfOutputPart.h>
#include <ImfPartType.h>
#include <ImfRgbaFile.h>
#include <ImfTiledOutputFile.h>
#include <ImfTiledOutputPart.h>

namespace {

// A seekable stream over a string. The library goes back to fill in its offset table once the
// pixels are written, so `bytes` is a complete file only after the output object using the stream
// has been destroyed.
class StringStream : public Imf::OStream {
 public:
  StringStream() : Imf::OStream("memory") {}
  void write(const char c[], int n) override {
    // The string only grows: at position 96 of 100 bytes, a write of 8 extends it to 104, while
    // one at position 8 overwrites bytes in place and keeps what follows.
    if (bytes.size() < at_ + n) bytes.resize(at_ + n);
    std::memcpy(&bytes[at_], c, std::size_t(n));
    at_ += std::uint64_t(n);
  }
  std::uint64_t tellp() override { return at_; }
  void seekp(std::uint64_t at) override { at_ = at; }
  std::string bytes;

 private:
  std::uint64_t at_ = 0;
};

Imf::Header headerOf(unsigned width, unsigned height, const std::string& names,
                     const ExrOptions& options, const char* partName) {
  // The window's corners are both inclusive, hence the - 1: a `left` of -2 and a `width` of 5 span
  // x from -2 to 2. It serves as both display and data window.
  const Imath::Box2i window(Imath::V2i(options.left, options.top),
                            Imath::V2i(options.left + int(width) - 1, options.top + int(height) - 1));
  Imf::Header header(window, window, 1, Imath::V2f(0, 0), 1, options.order,
                     Imf::Compression(options.compression));
  for (char name : names) header.channels().insert(std::string(1, name), Imf::Channel(options.type));
  if (options.tileSide != 0) {
    header.setTileDescription(Imf::TileDescription(options.tileSide, options.tileSide, options.levels));
  }
  // A file of several parts needs a distinct name and a type in each part's header; a single part
  // goes without.
  if (options.secondPart) {
    header.setName(partName);
    header.setType(options.tileSide != 0 ? Imf::TILEDIMAGE : Imf::SCANLINEIMAGE);
  }
  return header;
}

// A frame buffer of `samples` as `names`' channels of `options.type`, in
// `planes` of 4 bytes a sample (a half in the first two), as the library
// converts none.
Imf::FrameBuffer frameOf(unsigned width, unsigned height, const std::string& names,
                         const std::vector<float>& samples, const ExrOptions& options,
                         std::vector<std::vector<std::uint32_t>>& planes) {
  const std::size_t texels = std::size_t(width) * height;
  // The slices only point into `planes`, so the caller must keep it alive and unchanged until the
  // pixels are written.
  planes.assign(names.size(), std::vector<std::uint32_t>(texels));
  Imf::FrameBuffer frame;
  for (std::size_t c = 0; c < names.size(); ++c) {
    for (std::size_t i = 0; i < texels; ++i) {
      // Samples are interleaved by texel: with three names, channel 1 of texel 2 is samples[7].
      const float light = samples[i * names.size() + c];
      if (options.type == Imf::UINT) {
        // The cast drops any fraction, and the value must fit 32 unsigned bits, since converting a
        // negative or larger float is undefined.
        planes[c][i] = static_cast<std::uint32_t>(light);
      } else if (options.type == Imf::HALF) {
        const std::uint16_t bits = half(light).bits();
        std::memcpy(&planes[c][i], &bits, 2);
      } else {
        std::memcpy(&planes[c][i], &light, 4);
      }
    }
    const Imath::Box2i window(Imath::V2i(options.left, options.top),
                              Imath::V2i(options.left + int(width) - 1, options.top + int(height) - 1));
    // Slice::Make shifts the base pointer so that the window's corner, not pixel (0, 0), falls on
    // the plane's first sample. The stride of 4 matches the planes' slots for halves too.
    frame.insert(std::string(1, names[c]),
                 Imf::Slice::Make(options.type, planes[c].data(), window, 4));
  }
  return frame;
}

// A template because the library's part and file classes offer the same calls without a common
// base to take here; writeTiles is one for the same reason.
template <typename Scanlines>
void writeScanlines(Scanlines& out, const Imf::FrameBuffer& frame, unsigned height) {
  out.setFrameBuffer(frame);
  out.writePixels(int(height));
}

// Every level below the first from samples of a quarter of the first's.
template <typename Tiles>
void writeTiles(Tiles& out, const Imf::FrameBuffer& frame, const Imf::FrameBuffer& others) {
  for (int x = 0; x < out.numXLevels(); ++x) {
    for (int y = 0; y < out.numYLevels(); ++y) {
      // A mip map has only the levels where x equals y: for 8x8 texels, 4 of the 16 pairs pass. A
      // rip map uses every pair.
      if (!out.isValidLevel(x, y)) continue;
      // `others` has the full size, and a smaller level reads just its top left part. The lower
      // levels are therefore a corner of the quartered texels, not a scaled-down picture.
      out.setFrameBuffer(x == 0 && y == 0 ? frame : others);
      out.writeTiles(0, out.numXTiles(x) - 1, 0, out.numYTiles(y) - 1, x, y);
    }
  }
}

// Writes part `part` of `file`, or where it is null the one part of the
// file `header` describes into `stream`.
void writePart(Imf::OStream& stream, const Imf::Header& header, Imf::MultiPartOutputFile* file,
               int part, unsigned width, unsigned height, const std::string& names,
               const std::vector<float>& samples, const ExrOptions& options) {
  // Declared ahead of the output objects, so that the samples outlive them.
  std::vector<std::vector<std::uint32_t>> planes, otherPlanes;
  const Imf::FrameBuffer frame = frameOf(width, height, names, samples, options, planes);
  if (options.tileSide == 0) {
    if (file != nullptr) {
      Imf::OutputPart out(*file, part);
      writeScanlines(out, frame, height);
    } else {
      Imf::OutputFile out(stream, header, 0);
      writeScanlines(out, frame, height);
    }
    return;
  }
  std::vector<float> quarter(samples.size());
  // A light of 1.0 becomes 0.25 in the lower levels, so they can be told from the first. UINT
  // samples are quartered before the cast: 3 becomes 0.
  for (std::size_t i = 0; i < samples.size(); ++i) quarter[i] = samples[i] / 4;
  const Imf::FrameBuffer others = frameOf(width, height, names, quarter, options, otherPlanes);
  if (file != nullptr) {
    Imf::TiledOutputPart out(*file, part);
    writeTiles(out, frame, others);
  } else {
    Imf::TiledOutputFile out(stream, header, 0);
    writeTiles(out, frame, others);
  }
}

}  // namespace

// With a single part, writePart destroys its output object before it returns, so the stream is
// complete when it is copied out. An exception discards whatever was written so far.
std::string exrFile(unsigned width, unsigned height, const std::string& names,
                    const std::vector<float>& samples, const ExrOptions& options) {
  try {
    StringStream stream;
    const Imf::Header first = headerOf(width, height, names, options, "first");
    if (!options.secondPart) {
      writePart(stream, first, nullptr, 0, width, height, names, samples, options);
      return stream.bytes;
    }
    const Imf::Header headers[] = {first, headerOf(width, height, names, options, "second")};
    {
      // The inner scope destroys `file`, and so finishes the stream, before `bytes` is read.
      Imf::MultiPartOutputFile file(stream, headers, 2, false, 0);
      writePart(stream, headers[0], &file, 0, width, height, names, samples, options);
      // The second part is flat, 0.125 in every sample, or 0 for UINT after the cast.
      writePart(stream, headers[1], &file, 1, width, height, names,
                std::vector<float>(samples.size(), 0.125f), options);
    }
    return stream.bytes;
  } catch (const std::exception&) {
    return "";
  }
}

// Whatever is not passed keeps its ExrOptions default: one level, the corner at 0, 0 and no second
// part.
std::string exrBytes(unsigned width, unsigned height, const std::string& names,
                     const std::vector<float>& samples, bool half, int compression,
                     unsigned tileSide) {
  ExrOptions options;
  options.type = half ? Imf::HALF : Imf::FLOAT;
  options.compression = compression;
  options.tileSide = tileSide;
  return exrFile(width, height, names, samples, options);
}

std::string lumaChromaExrFile(unsigned width, unsigned height, const std::vector<float>& rgba,
                              bool alpha) {
  try {
    std::vector<Imf::Rgba> texels(std::size_t(width) * height);
    for (std::size_t i = 0; i < texels.size(); ++i) {
      // The library's Rgba holds halves, so each light is rounded to one here. Four samples are
      // read per texel even where `alpha` is false.
      texels[i] = Imf::Rgba(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]);
    }
    StringStream stream;
    {
      // The braces matter: with parentheses this line would declare a function rather than a
      // header.
      Imf::Header header{int(width), int(height)};
      header.compression() = Imf::ZIP_COMPRESSION;
      // The library derives luminance and chroma itself and stores the chroma at half the width
      // and height, so sharp colour edges do not come back exactly.
      Imf::RgbaOutputFile file(stream, header, alpha ? Imf::WRITE_YCA : Imf::WRITE_YC, 0);
      // The strides count texels, not bytes: 1 to the next texel, `width` to the next row.
      file.setFrameBuffer(texels.data(), 1, width);
      file.writePixels(int(height));
    }
    return stream.bytes;
  } catch (const std::exception&) {
    return "";
  }
}
