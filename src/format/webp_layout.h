// The layout of a WebP file as its check reads it through libwebp: its canvas and whether it is an animation.
#ifndef VSC2DDS_FORMAT_WEBP_LAYOUT_H_
#define VSC2DDS_FORMAT_WEBP_LAYOUT_H_

struct WebpLayout {
  unsigned width = 0;  // of the image, or of an animation's canvas
  unsigned height = 0;
  bool animated = false;
};

#endif  // VSC2DDS_FORMAT_WEBP_LAYOUT_H_
