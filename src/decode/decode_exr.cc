// OpenEXR files decoded through tinyexr: linear light, premultiplied by alpha, shown as an image viewer shows it.
#include "decode/decode_exr.h"

#include <cstdlib>
#include <memory>

#include <tinyexr.h>

#include "decode/wide_texels.h"
#include "image/linear_light.h"

namespace {

struct FreeDeleter {
  void operator()(float* memory) const { std::free(memory); }
};

}  // namespace

bool decodeExr(const unsigned char* bytes, std::size_t size, const ExrLayout& layout,
               RgbaImage& image) {
  float* loaded = nullptr;
  int width = 0, height = 0;
  const char* error = nullptr;
  const int result = LoadEXRFromMemory(&loaded, &width, &height, bytes, size, &error);
  if (error != nullptr) FreeEXRErrorMessage(error);
  // tinyexr allocates with malloc.
  const std::unique_ptr<float, FreeDeleter> rgba(loaded);
  if (result != TINYEXR_SUCCESS || rgba == nullptr || width != int(layout.width) ||
      height != int(layout.height)) {
    return false;
  }
  image.width = layout.width;
  image.height = layout.height;
  image.texels.resize(std::size_t(image.width) * image.height * 4);
  const float* texel = rgba.get();
  unsigned char* out = image.texels.data();
  for (std::size_t i = 0; i < std::size_t(image.width) * image.height; ++i, texel += 4, out += 4) {
    // tinyexr copies a lone channel into alpha too: grey is opaque.
    const double alpha = layout.grey ? 1.0 : texel[3];
    for (int c = 0; c < 3; ++c) out[c] = alpha > 0 ? srgbOfLinear(texel[c] / alpha) : 0;
    out[3] = eightBitAlpha(alpha);
  }
  return true;
}
