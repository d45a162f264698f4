// WebP files decoded through libwebp: lossy, lossless and alpha, and an animation's first frame on its canvas.
#include "decode/decode_webp.h"

#include <cstdint>
#include <cstring>

#include <webp/decode.h>

namespace {

// Decodes the animation's first frame into its place on `image`, a canvas
// of transparent black, as libwebp's animation decoder makes it: a first
// frame is a key frame, drawn over nothing whatever its blending. Straight
// into the texels, where that decoder holds two more canvases.
bool decodeFirstFrame(const unsigned char* bytes, const WebpFirstFrame& frame, RgbaImage& image) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return false;
  std::memset(image.texels.data(), 0, image.texels.size());
  config.options.use_threads = 0;
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 1;
  const std::size_t stride = std::size_t(image.width) * 4;
  WebPRGBABuffer& rgba = config.output.u.RGBA;
  rgba.rgba = image.texels.data() + std::size_t(frame.y) * stride + std::size_t(frame.x) * 4;
  rgba.stride = static_cast<int>(stride);
  rgba.size = stride * (frame.height - 1) + std::size_t(frame.width) * 4;
  const bool decoded = WebPDecode(bytes + frame.at, frame.size, &config) == VP8_STATUS_OK;
  WebPFreeDecBuffer(&config.output);
  // The frame must be of the size the animation gives it.
  return decoded && config.output.width == int(frame.width) && config.output.height == int(frame.height);
}

}  // namespace

bool decodeWebp(const unsigned char* bytes, std::size_t size, const WebpLayout& layout,
                RgbaImage& image) {
  image.width = layout.width;
  image.height = layout.height;
  image.texels.resize(std::size_t(image.width) * image.height * 4);
  const bool ok = layout.animated
                      ? decodeFirstFrame(bytes, layout.first, image)
                      : WebPDecodeRGBAInto(bytes, size, image.texels.data(), image.texels.size(),
                                           static_cast<int>(image.width * 4)) != nullptr;
  if (!ok) image = RgbaImage();
  return ok;
}
