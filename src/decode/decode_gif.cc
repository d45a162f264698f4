// GIF files decoded by the tool through stb_image: the first frame on its logical screen.
#include "decode/decode_gif.h"

#include <climits>
#include <cstring>
#include <memory>

#include "check/image_check.h"
#include "format/gif_layout.h"
#include "format/texture_side.h"

// stb_image's GIF decoder compiled into this file alone, its functions
// static: Debian's libstb holds a build of stb_image of its own, with other
// formats and limits.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS MAX_TEXTURE_SIDE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

struct StbFree {
  void operator()(stbi_uc* texels) const { stbi_image_free(texels); }
};

}  // namespace

bool decodeGif(const unsigned char* bytes, std::size_t size, RgbaImage& image) {
  image = RgbaImage();
  if (!gifIsWellFormed(bytes, size) || size > std::size_t(INT_MAX)) return false;
  int width = 0, height = 0, channels = 0;
  const std::unique_ptr<stbi_uc, StbFree> texels(
      stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4));
  if (!texels || width <= 0 || height <= 0) return false;
  image.width = static_cast<unsigned>(width);
  image.height = static_cast<unsigned>(height);
  const std::size_t count = std::size_t(width) * std::size_t(height) * 4;
  image.texels.resize(count);
  std::memcpy(image.texels.data(), texels.get(), count);
  // The screen outside the frame shows the background colour, as the
  // format defines it (stb_image leaves it transparent where the index is
  // 0); without the screen's colour table it stays transparent black.
  GifLayout layout;
  if (!readGifLayout(ByteView{bytes, size}, layout) || layout.screenWidth != image.width ||
      layout.screenHeight != image.height) {
    image = RgbaImage();
    return false;
  }
  unsigned char background[4] = {0, 0, 0, 0};
  if (layout.globalTableAt != 0) {
    const std::size_t entry = layout.globalTableAt + 3 * std::size_t(layout.backgroundIndex);
    if (entry + 3 <= size) {
      std::memcpy(background, bytes + entry, 3);
      background[3] = 255;
    }
  }
  for (std::uint32_t y = 0; y < layout.screenHeight; ++y) {
    const bool rowInFrame = y >= layout.top && y < layout.top + layout.height;
    for (std::uint32_t x = 0; x < layout.screenWidth; ++x) {
      if (rowInFrame && x >= layout.left && x < layout.left + layout.width) continue;
      std::memcpy(&image.texels[(std::size_t(y) * layout.screenWidth + x) * 4], background, 4);
    }
  }
  return true;
}
