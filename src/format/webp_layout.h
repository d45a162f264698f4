// The layout of a WebP file as its check reads it through libwebp: its canvas and whether it is an animation; the WebP check, through libwebp: a RIFF container whose features libwebp reads, both sides, and an animation whose frames libwebp's demuxer finds whole.
#ifndef VSC2DDS_FORMAT_WEBP_LAYOUT_H_
#define VSC2DDS_FORMAT_WEBP_LAYOUT_H_

#include <cstddef>

// An animation's first frame: where it stands on the canvas, and its own
// still image's bytes within the file.
struct WebpFirstFrame {
  unsigned x = 0, y = 0, width = 0, height = 0;
  std::size_t at = 0, size = 0;
};

struct WebpLayout {
  unsigned width = 0;  // of the image, or of an animation's canvas
  unsigned height = 0;
  bool animated = false;
  WebpFirstFrame first;  // of an animation, within its canvas
};

// Returns true for a well-formed WebP file, with what its check read
// (checkImage applies it).
bool checkWebp(const unsigned char* bytes, std::size_t size, WebpLayout& layout);

#endif  // VSC2DDS_FORMAT_WEBP_LAYOUT_H_
