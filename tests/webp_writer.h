// Test helper: WebP files, still ones encoded losslessly by libwebp and animations put together chunk by chunk.
#ifndef VSC2DDS_TESTS_WEBP_WRITER_H_
#define VSC2DDS_TESTS_WEBP_WRITER_H_

#include <string>
#include <vector>

// A lossless WebP of `width` x `height` RGBA texels (the top row first),
// every texel kept exactly, transparent ones too. Empty where libwebp fails.
std::string losslessWebp(unsigned width, unsigned height, const std::vector<unsigned char>& rgba);

// A frame of an animation: its texels, where it stands on the canvas (even
// offsets), and whether it is blended over the canvas or replaces it.
struct WebpFrame {
  unsigned x = 0, y = 0, width = 0, height = 0;
  std::vector<unsigned char> rgba;
  bool blend = false;
};

// An animated WebP of a `width` x `height` canvas (its background
// transparent black) and `frames`, each lossless.
std::string animatedWebp(unsigned width, unsigned height, const std::vector<WebpFrame>& frames);

#endif  // VSC2DDS_TESTS_WEBP_WRITER_H_
