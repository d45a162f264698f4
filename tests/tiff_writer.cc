// Test helper: TIFF files of every layout the tool reads, written by libtiff into memory.
#include "tiff_writer.h"

#include <algorithm>
#include <cstring>

#include <tiffio.h>

namespace {

// Lets libtiff write a TIFF file into a string instead of onto a disk. tiffBytes opens libtiff on
// a Sink, and the callbacks below read, write and seek in its bytes, all sharing the position
// `at`. After the tags are set, the texels go out as one raw strip, as tiles or as scanlines, the
// last two from rows that rowOf builds. The bytes are complete only after TIFFClose, which writes
// what is still pending.
struct Sink {
  std::string bytes;
  std::uint64_t at = 0;
};

Sink& sinkOf(thandle_t handle) { return *static_cast<Sink*>(handle); }

tmsize_t readBack(thandle_t handle, void* buffer, tmsize_t count) {
  Sink& sink = sinkOf(handle);
  // A seek may have gone past the end; returning here also keeps the subtraction below from
  // wrapping.
  if (sink.at >= sink.bytes.size()) return 0;
  const std::size_t copied = std::min<std::size_t>(count, sink.bytes.size() - sink.at);
  std::memcpy(buffer, sink.bytes.data() + sink.at, copied);
  sink.at += copied;
  return static_cast<tmsize_t>(copied);
}

tmsize_t write(thandle_t handle, void* buffer, tmsize_t count) {
  Sink& sink = sinkOf(handle);
  // Grows the file but never cuts it, since libtiff goes back to fill in offsets. With 10 bytes, a
  // write of 4 at 8 gives 12; a gap left by a seek is filled with zeros.
  if (sink.bytes.size() < sink.at + count) sink.bytes.resize(sink.at + count);
  std::memcpy(&sink.bytes[sink.at], buffer, count);
  sink.at += count;
  return count;
}

toff_t seek(thandle_t handle, toff_t offset, int whence) {
  Sink& sink = sinkOf(handle);
  const std::uint64_t base = whence == SEEK_CUR ? sink.at : whence == SEEK_END ? sink.bytes.size() : 0;
  // A negative offset arrives as a huge unsigned number, and the addition wraps round to the right
  // position.
  sink.at = base + offset;
  return sink.at;
}

// The Sink belongs to tiffBytes, so there is nothing to release.
int close(thandle_t) { return 0; }
toff_t size(thandle_t handle) { return sinkOf(handle).bytes.size(); }
// 0 says that the file cannot be mapped, so libtiff reads through readBack.
int map(thandle_t, void**, toff_t*) { return 0; }
void unmap(thandle_t, void*, toff_t) {}

}  // namespace

std::string tiffBytes(const TiffLayout& layout, unsigned width, unsigned height,
                      const std::string& samples) {
  Sink sink;
  TIFF* tiff = TIFFClientOpen("test", layout.bigEndian ? "wb" : "wl", &sink, readBack, write,
                              seek, close, size, map, unmap);
  if (tiff == nullptr) return "";
  // Depths of whole bytes are copied; the others are packed from the high
  // bits, each sample given as one byte (below 8 bits) or two in the
  // machine's order.
  const bool packed = layout.bits % 8 != 0;
  // 8 bits take 1 byte and 16 take 2; of the packed depths, 4 bits take 1 and 12 take 2.
  const std::size_t sampleBytes = !packed ? layout.bits / 8 : layout.bits < 8 ? 1 : 2;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
  // Selects the codec, and so has to come before the JPEG colour mode, a tag only that codec
  // knows.
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planar);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, layout.orientation);
  TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, layout.sampleFormat);
  // YCbCr in JPEG: libtiff's codec converts the RGB rows it is given.
  if (layout.photometric == PHOTOMETRIC_YCBCR && layout.compression == COMPRESSION_JPEG) {
    TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  }
  if (!layout.extraSamples.empty()) {
    std::vector<std::uint16_t> extra = layout.extraSamples;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(extra.size()), extra.data());
  } else if (layout.extra != 0) {
    const std::uint16_t extra[] = {layout.extra};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  if (layout.subsampling[0] != 0) {
    TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, layout.subsampling[0], layout.subsampling[1]);
  }
  if (!layout.colourMap.empty()) {
    // The three tables lie one after the other. libtiff reads 2^bits entries from each, so an
    // 8-bit palette needs 768 values.
    const std::size_t entries = layout.colourMap.size() / 3;
    std::vector<std::uint16_t> map = layout.colourMap;
    TIFFSetField(tiff, TIFFTAG_COLORMAP, map.data(), map.data() + entries, map.data() + 2 * entries);
  }
  auto rowOf = [&](unsigned y, unsigned sample) {
    const unsigned perTexel = layout.planar == 2 ? 1 : layout.samples;
    // Rounded up to whole bytes: five 4-bit samples are 20 bits and take 3. The zeros matter, as
    // packing only sets bits.
    std::string row((std::size_t(width) * perTexel * layout.bits + 7) / 8, '\0');
    for (unsigned x = 0; x < width; ++x) {
      for (unsigned s = 0; s < perTexel; ++s) {
        const unsigned from = layout.planar == 2 ? sample : s;
        // `samples` is interleaved for either planar layout; a plane's row picks out its own
        // sample of each texel.
        const std::size_t at = (std::size_t(y) * width + x) * layout.samples + from;
        if (packed) {
          std::uint16_t value = static_cast<unsigned char>(samples[at]);
          if (sampleBytes == 2) std::memcpy(&value, samples.data() + at * 2, 2);
          const std::size_t first = (std::size_t(x) * perTexel + s) * layout.bits;
          for (unsigned b = 0; b < layout.bits; ++b) {
            const std::size_t bit = first + b;
            // Highest bit first: the 4-bit value 1010 at x = 1 sets bits 4 and 6 of the row,
            // making the first byte 0x0A.
            if ((value >> (layout.bits - 1 - b) & 1) != 0) {
              row[bit / 8] = static_cast<char>(row[bit / 8] | (0x80 >> (bit % 8)));
            }
          }
        } else {
          std::memcpy(&row[(std::size_t(x) * perTexel + s) * sampleBytes],
                      samples.data() + at * sampleBytes, sampleBytes);
        }
      }
    }
    return row;
  };
  const unsigned planes = layout.planar == 2 ? layout.samples : 1;
  bool ok = true;
  if (!layout.strip.empty()) {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    std::string strip = layout.strip;
    ok = TIFFWriteRawStrip(tiff, 0, &strip[0], static_cast<tmsize_t>(strip.size())) >= 0;
  } else if (layout.tiled) {
    const unsigned side = 16;
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, side);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, side);
    for (unsigned plane = 0; plane < planes && ok; ++plane) {
      for (unsigned ty = 0; ty < height && ok; ty += side) {
        for (unsigned tx = 0; tx < width && ok; tx += side) {
          // Tiles are always full size, so the part beyond the image's edge stays zero.
          std::string tile(TIFFTileSize(tiff), '\0');
          const std::size_t rowBytes = tile.size() / side;
          for (unsigned y = ty; y < height && y < ty + side; ++y) {
            const std::string row = rowOf(y, plane);
            const std::size_t texelBytes = row.size() / width;
            // For 20 RGB texels of 8 bits a row has 60 bytes, 3 a texel; the tile at tx = 16 takes
            // the last 4 texels, 12 bytes.
            const std::size_t count = std::min<std::size_t>(side, width - tx) * texelBytes;
            std::memcpy(&tile[(y - ty) * rowBytes], row.data() + tx * texelBytes, count);
          }
          ok = TIFFWriteTile(tiff, &tile[0], tx, ty, 0, static_cast<std::uint16_t>(plane)) >= 0;
        }
      }
    }
  } else {
    // JPEG (7) codes blocks of rows, so its strips cannot be a single row high.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.compression == 7 ? 16u : layout.rowsPerStrip);
    // Planes are the outer loop because compressed scanlines must be written in order within a
    // plane.
    for (unsigned plane = 0; plane < planes && ok; ++plane) {
      for (unsigned y = 0; y < height && ok; ++y) {
        std::string row = rowOf(y, plane);
        ok = TIFFWriteScanline(tiff, &row[0], y, static_cast<std::uint16_t>(plane)) >= 0;
      }
    }
  }
  TIFFClose(tiff);
  return ok ? sink.bytes : "";
}
