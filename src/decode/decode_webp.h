// WebP files decoded through libwebp: lossy, lossless and alpha, and an animation's first frame on its canvas.
#ifndef VSC2DDS_DECODE_DECODE_WEBP_H_
#define VSC2DDS_DECODE_DECODE_WEBP_H_

#include <cstddef>

#include "format/webp_layout.h"
#include "image/rgba_image.h"

// Puts into `image` the texels of a WebP file of `size` bytes at `bytes`
// whose layout `layout` passed checkWebp, as 8-bit RGBA with the top row
// first (alpha unpremultiplied): a still image decoded straight into the
// texels; of an animation, its canvas after the first frame is drawn, as
// libwebp's animation decoder composes it. Returns false, with `image`
// empty, where libwebp fails to decode it; throws std::bad_alloc when
// memory runs out.
bool decodeWebp(const unsigned char* bytes, std::size_t size, const WebpLayout& layout,
                RgbaImage& image);

#endif  // VSC2DDS_DECODE_DECODE_WEBP_H_
