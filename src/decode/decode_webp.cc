// WebP files decoded through libwebp: lossy, lossless and alpha, and an animation's first frame on its canvas.
#include "decode/decode_webp.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include <webp/decode.h>
#include <webp/demux.h>

namespace {

struct DemuxerDeleter {
  void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};

// RAII for a frame iterator's hold on the demuxer.
struct FrameIterator {
  WebPIterator iterator{};
  bool held = false;
  ~FrameIterator() {
    if (held) WebPDemuxReleaseIterator(&iterator);
  }
};

// Decodes the animation's first frame into its place on `image`, a canvas
// of transparent black, as libwebp's animation decoder makes it: a first
// frame is a key frame, drawn over nothing whatever its blending. Straight
// into the texels, where that decoder holds two more canvases.
bool decodeFirstFrame(const unsigned char* bytes, std::size_t size, RgbaImage& image) {
  const WebPData data{bytes, size};
  std::unique_ptr<WebPDemuxer, DemuxerDeleter> demuxer(WebPDemux(&data));
  FrameIterator frame;
  if (demuxer == nullptr || WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH) != image.width ||
      WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT) != image.height) {
    return false;
  }
  frame.held = WebPDemuxGetFrame(demuxer.get(), 1, &frame.iterator) != 0;
  const WebPIterator& it = frame.iterator;
  if (!frame.held || it.x_offset < 0 || it.y_offset < 0 || it.width <= 0 || it.height <= 0 ||
      unsigned(it.x_offset) + unsigned(it.width) > image.width ||
      unsigned(it.y_offset) + unsigned(it.height) > image.height) {
    return false;
  }
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return false;
  std::memset(image.texels.data(), 0, image.texels.size());
  config.options.use_threads = 0;
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 1;
  const std::size_t stride = std::size_t(image.width) * 4;
  WebPRGBABuffer& rgba = config.output.u.RGBA;
  rgba.rgba = image.texels.data() + std::size_t(it.y_offset) * stride + std::size_t(it.x_offset) * 4;
  rgba.stride = static_cast<int>(stride);
  rgba.size = stride * std::size_t(it.height - 1) + std::size_t(it.width) * 4;
  const bool decoded = WebPDecode(it.fragment.bytes, it.fragment.size, &config) == VP8_STATUS_OK;
  WebPFreeDecBuffer(&config.output);
  // The frame must be of the size the animation gives it.
  return decoded && config.output.width == it.width && config.output.height == it.height;
}

}  // namespace

bool decodeWebp(const unsigned char* bytes, std::size_t size, const WebpLayout& layout,
                RgbaImage& image) {
  image.width = layout.width;
  image.height = layout.height;
  image.texels.resize(std::size_t(image.width) * image.height * 4);
  const bool ok = layout.animated
                      ? decodeFirstFrame(bytes, size, image)
                      : WebPDecodeRGBAInto(bytes, size, image.texels.data(), image.texels.size(),
                                           static_cast<int>(image.width * 4)) != nullptr;
  if (!ok) image = RgbaImage();
  return ok;
}
