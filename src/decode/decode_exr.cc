// OpenEXR files decoded through the OpenEXR library a band of rows at a time: linear light, premultiplied by alpha, shown as an image viewer shows it.
#include "decode/decode_exr.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include <OpenEXRConfig.h>
// From 3.2 the library's C++ interface stands on its C core, which asks a
// stream for its size and reads without seeking, and takes an error handler.
#if OPENEXR_VERSION_MAJOR > 3 || (OPENEXR_VERSION_MAJOR == 3 && OPENEXR_VERSION_MINOR >= 2)
#define VSC2DDS_EXR_ON_CORE 1
#endif

#include <ImfChannelList.h>
#ifdef VSC2DDS_EXR_ON_CORE
#include <ImfContextInit.h>
#endif
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfInputFile.h>
#include <ImfRgbaFile.h>
#include <ImfThreading.h>
#include <Iex.h>

#include "common/memory.h"
#include "decode/narrow_texels.h"
#include "format/half_float.h"
#include "image/linear_light.h"

namespace {

// The file as the library reads it: from memory, each read within the
// bytes (the library's own reads are bounded by nothing else).
class MemoryStream : public Imf::IStream {
 public:
  MemoryStream(const unsigned char* bytes, std::size_t size)
      : Imf::IStream("OpenEXR file"), bytes_(bytes), size_(size) {}

  bool isMemoryMapped() const override { return true; }
  bool read(char c[], int n) override {
    std::memcpy(c, take(n), std::size_t(n));
    return at_ < size_;
  }
  char* readMemoryMapped(int n) override {
    // The library reads what it is given and does not write there.
    return const_cast<char*>(reinterpret_cast<const char*>(take(n)));
  }
  std::uint64_t tellg() override { return at_; }
  void seekg(std::uint64_t at) override { at_ = at; }
#ifdef VSC2DDS_EXR_ON_CORE
  std::int64_t size() override { return std::int64_t(size_); }
  bool isStatelessRead() const override { return true; }
  std::int64_t read(void* into, std::uint64_t count, std::uint64_t at) override {
    if (at >= size_) return 0;
    const std::uint64_t given = std::min<std::uint64_t>(count, size_ - at);
    std::memcpy(into, bytes_ + at, given);
    return std::int64_t(given);
  }
#endif

 private:
  const unsigned char* take(int n) {
    if (n < 0 || at_ > size_ || std::uint64_t(n) > size_ - at_) {
      throw Iex::InputExc("Read past the end of the file.");
    }
    const unsigned char* from = bytes_ + at_;
    at_ += std::uint64_t(n);
    return from;
  }

  const unsigned char* bytes_;
  std::uint64_t size_;
  std::uint64_t at_ = 0;
};

// Bands no taller than a chunk of DWAB's, the tallest of the compressions.
const unsigned MOST_BAND_ROWS = 256;

// More threads than these hold a line buffer each for no gain: the band's
// conversion to 8 bits, on the decoding thread, is the slower step by then.
const unsigned MOST_LIBRARY_THREADS = 8;

// A band of as many rows of chunks as there are threads to decompress them
// side by side (the library's threads work within one band), no taller
// than MOST_BAND_ROWS unless one row of chunks is.
unsigned bandRowsOf(const ExrLayout& layout, unsigned threads) {
  const unsigned chunk = std::max(1u, std::min(layout.chunkRows, MOST_BAND_ROWS));
  const unsigned chunks = std::max(1u, std::min({threads, MOST_LIBRARY_THREADS, MOST_BAND_ROWS / chunk}));
  return std::min(chunk * chunks, std::max(1u, layout.height));
}

// The threads worth asking of the library for a band: no more than the
// chunks a band holds, as each of its threads holds a chunk's buffers (one
// 256-row chunk of DWAB, read on eight threads, cost sixteen).
unsigned threadsForBands(const ExrLayout& layout, unsigned threads) {
  const unsigned band = bandRowsOf(layout, threads);
  const unsigned chunk = std::max(1u, layout.chunkRows);
  const unsigned chunks = (band + chunk - 1) / chunk * std::max(1u, layout.chunksAcross);
  return std::max(1u, std::min(threads, chunks));
}

// The threads the library decompresses with for `threads`: its pool, the
// process's, made that size where it is not; none for one thread, or where
// the pool cannot be made (the calling thread then decodes alone).
int libraryThreadsFor(unsigned threads) {
  threads = std::min(threads, MOST_LIBRARY_THREADS);
  if (threads <= 1) return 0;
  try {
    if (Imf::globalThreadCount() != int(threads)) Imf::setGlobalThreadCount(int(threads));
    return Imf::globalThreadCount();
  } catch (const std::exception&) {
    return 0;
  }
}

// The level's texels: RGB where the file has no alpha, as a PNG's, a
// quarter less memory than RGBA.
ByteLayout texelsOf(const ExrLayout& layout) { return rgbOrRgba(layout.alpha); }

// Writes the texel shown for light `light` (R, G, B and alpha) at `out`,
// in `channels` bytes.
void showTexel(const float light[4], unsigned channels, unsigned char* out) {
  const double alpha = light[3];
  for (int k = 0; k < 3; ++k) out[k] = alpha > 0 ? srgbOfLinear(light[k] / alpha) : 0;
  if (channels == 4) out[3] = eightBitAlpha(alpha);
}

// One channel's samples of a band, of the type the file stores them in.
struct BandPlane {
  Imf::PixelType type = Imf::HALF;
  std::vector<unsigned char> samples;

  std::size_t sampleBytes() const { return type == Imf::HALF ? 2 : 4; }
  // The light of sample `index`; 32-bit unsigned samples span 0 to 1, as TIFF's do.
  float light(std::size_t index) const {
    const unsigned char* at = samples.data() + index * sampleBytes();
    if (type == Imf::HALF) {
      std::uint16_t half;
      std::memcpy(&half, at, 2);
      return floatOfHalf(half);
    }
    if (type == Imf::UINT) {
      std::uint32_t whole;
      std::memcpy(&whole, at, 4);
      return static_cast<float>(whole / 4294967295.0);
    }
    float value;
    std::memcpy(&value, at, 4);
    return value;
  }
};

// True where the library's data window is the one the check read.
bool windowIsChecked(const Imath::Box2i& window, const ExrLayout& layout) {
  return std::int64_t(window.max.x) - window.min.x + 1 == layout.width &&
         std::int64_t(window.max.y) - window.min.y + 1 == layout.height;
}

// Gives back the file's bytes before the first chunk of the rows from
// `row` on, where the chunks lie in the order of their rows: the library
// reads each chunk once, where the table says, and nothing else after it
// opened the file.
void releaseBefore(unsigned row, const unsigned char* bytes, const ExrLayout& layout,
                   ReleaseAsRead& release) {
  const std::size_t next = std::size_t(row / layout.chunkRows) * layout.chunksAcross;
  if (next < layout.rowOrderedChunks.size()) release.readUpTo(bytes + layout.rowOrderedChunks[next]);
}

// The channels shown as R, G, B and A, each read into a plane of the band
// (grey into the first, which shows in all three colours).
bool readChannels(const unsigned char* bytes, std::size_t size, const ExrLayout& layout,
                  unsigned threads, unsigned char* texels, DecodedRows* rows, ReleaseAsRead& release) {
  MemoryStream stream(bytes, size);
#ifdef VSC2DDS_EXR_ON_CORE
  // The core prints what it throws on to standard error, but where it is
  // given a handler; the tool says its own line.
  Imf::ContextInitializer reading;
  reading.setInputStream(&stream).setErrorHandler([](exr_const_context_t, exr_result_t, const char*) {});
  Imf::InputFile file(stream.fileName(), reading, libraryThreadsFor(threads));
#else
  Imf::InputFile file(stream, libraryThreadsFor(threads));
#endif
  const Imath::Box2i window = file.header().dataWindow();
  if (!windowIsChecked(window, layout)) return false;
  const char* names[4] = {"R", "G", "B", "A"};
  if (layout.shown == ExrShown::Grey) names[0] = names[1] = names[2] = layout.grey.c_str();
  if (!layout.alpha) names[3] = nullptr;
  const unsigned band = bandRowsOf(layout, threads);
  const std::size_t width = layout.width;
  const unsigned channels = texelsOf(layout).channels;
  BandPlane planes[4];
  int planeOf[4] = {0, 1, 2, 3};  // grey's three colours share one plane
  for (int k = 0; k < 4; ++k) {
    if (names[k] == nullptr) continue;
    if (k > 0 && names[k] == names[0]) {
      planeOf[k] = 0;
      continue;
    }
    const Imf::Channel* channel = file.header().channels().findChannel(names[k]);
    if (channel == nullptr) return false;
    planes[k].type = channel->type;
    planes[k].samples.resize(std::size_t(band) * width * planes[k].sampleBytes());
  }
  for (unsigned top = 0; top < layout.height; top += band) {
    const unsigned count = std::min(band, layout.height - top);
    Imf::FrameBuffer frame;
    for (int k = 0; k < 4; ++k) {
      if (names[k] == nullptr || planeOf[k] != k) continue;
      // A chunk the library skips leaves zeros, the same on every run.
      std::fill(planes[k].samples.begin(), planes[k].samples.end(), 0);
      frame.insert(names[k], Imf::Slice::Make(planes[k].type, planes[k].samples.data(),
                                              Imath::V2i(window.min.x, window.min.y + int(top)),
                                              std::int64_t(width), std::int64_t(count),
                                              planes[k].sampleBytes()));
    }
    file.setFrameBuffer(frame);
    file.readPixels(window.min.y + int(top), window.min.y + int(top + count - 1));
    for (std::size_t i = 0; i < std::size_t(count) * width; ++i) {
      float light[4] = {0, 0, 0, 1};
      for (int k = 0; k < 4; ++k) {
        if (names[k] != nullptr) light[k] = planes[planeOf[k]].light(i);
      }
      showTexel(light, channels, texels + (std::size_t(top) * width + i) * channels);
    }
    if (rows != nullptr) rows->rowsDecoded(top + count);
    releaseBefore(top + count, bytes, layout, release);
  }
  return true;
}

// Luminance and chroma, made RGB by the library's RGBA interface, which
// reads rows ahead and behind the ones asked for its chroma filter (and
// from 3.2 prints to standard error what it throws on: it takes no handler).
bool readLumaChroma(const unsigned char* bytes, std::size_t size, const ExrLayout& layout,
                    unsigned threads, unsigned char* texels, DecodedRows* rows) {
  MemoryStream stream(bytes, size);
  Imf::RgbaInputFile file(stream, libraryThreadsFor(threads));
  const Imath::Box2i window = file.dataWindow();
  if (!windowIsChecked(window, layout)) return false;
  const unsigned band = bandRowsOf(layout, threads);
  const std::size_t width = layout.width;
  const unsigned channels = texelsOf(layout).channels;
  std::vector<Imf::Rgba> samples(std::size_t(band) * width);
  for (unsigned top = 0; top < layout.height; top += band) {
    const unsigned count = std::min(band, layout.height - top);
    std::fill(samples.begin(), samples.end(), Imf::Rgba(0, 0, 0, 0));
    // The interface takes where texel (0, 0) would be: the band's origin
    // moved back by the window's corner, without forming the pointer.
    const std::intptr_t origin = reinterpret_cast<std::intptr_t>(samples.data()) -
                                 (std::intptr_t(window.min.y + int(top)) * std::intptr_t(width) +
                                  window.min.x) * std::intptr_t(sizeof(Imf::Rgba));
    file.setFrameBuffer(reinterpret_cast<Imf::Rgba*>(origin), 1, width);
    file.readPixels(window.min.y + int(top), window.min.y + int(top + count - 1));
    for (std::size_t i = 0; i < std::size_t(count) * width; ++i) {
      const Imf::Rgba& texel = samples[i];
      const float light[4] = {floatOfHalf(texel.r.bits()), floatOfHalf(texel.g.bits()),
                              floatOfHalf(texel.b.bits()),
                              layout.alpha ? floatOfHalf(texel.a.bits()) : 1.0f};
      showTexel(light, channels, texels + (std::size_t(top) * width + i) * channels);
    }
    if (rows != nullptr) rows->rowsDecoded(top + count);
  }
  return true;
}

}  // namespace

OwnDecode decodeExr(const unsigned char* bytes, std::size_t size, const ExrLayout& layout,
                    UninitializedBytes& texels, LevelView& view, DecodedRows* rows,
                    bool releaseAsRead, unsigned threads) {
  ReleaseAsRead release(bytes, releaseAsRead && !layout.rowOrderedChunks.empty());
  threads = layout.chunksReadOnThreads ? threadsForBands(layout, threads) : 1;
  return decodeRowsInto(layout.width, layout.height, texelsOf(layout), texels, view, rows,
                        [&](unsigned char* into, DecodedRows* told) {
                          try {
                            return layout.shown == ExrShown::LumaChroma
                                       ? readLumaChroma(bytes, size, layout, threads, into, told)
                                       : readChannels(bytes, size, layout, threads, into, told, release);
                          } catch (const std::bad_alloc&) {
                            throw;
                          } catch (const std::exception&) {
                            // The library throws on every file it cannot read.
                            return false;
                          }
                        });
}
