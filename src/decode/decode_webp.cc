// WebP files decoded through libwebp: lossy, lossless and alpha, and an animation's first frame on its canvas.
#include "decode/decode_webp.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include <webp/decode.h>
#include <webp/demux.h>

namespace {

// Lets the unique_ptr in decodeFirstFrame release the decoder on every return path, the failing
// ones included.
struct AnimDecoderDeleter {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// Expects `image` already sized by decodeWebp: the copy fills the texels that are there and never
// resizes them.
bool decodeFirstFrame(const unsigned char* bytes, std::size_t size, RgbaImage& image) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return false;
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  const WebPData data{bytes, size};
  std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(WebPAnimDecoderNew(&data, &options));
  WebPAnimInfo info;
  // The canvas must match the size taken from the layout, because the copy below reads
  // image.texels.size() bytes, width * height * 4, from it.
  if (decoder == nullptr || !WebPAnimDecoderGetInfo(decoder.get(), &info) ||
      info.canvas_width != image.width || info.canvas_height != image.height) {
    return false;
  }
  // The canvas stays the decoder's own memory, so its texels are copied out before the decoder is
  // destroyed on return.
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || canvas == nullptr) return false;
  std::memcpy(image.texels.data(), canvas, image.texels.size());
  return true;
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
  // Drops the size set above and whatever texels a failed decode had already written.
  if (!ok) image = RgbaImage();
  return ok;
}
