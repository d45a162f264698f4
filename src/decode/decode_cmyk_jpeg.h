// CMYK and YCCK JPEG files decoded by the tool through libjpeg and turned into RGB, where DevIL hands their inks on as RGBA.
#ifndef VSC2DDS_DECODE_DECODE_CMYK_JPEG_H_
#define VSC2DDS_DECODE_DECODE_CMYK_JPEG_H_

#include <cstddef>

#include "image/rgba_image.h"

// Puts into `image` the texels of a JPEG file that passed checkJpeg and
// holds CMYK or YCCK samples (JpegFrame::inks) as opaque 8-bit RGBA with the
// top row first. libjpeg turns YCCK into CMYK; each ink then takes its
// share of white away, red = (1 - C)(1 - K) and so on. A file with Adobe's
// APP14 segment (Photoshop's) stores its inks inverted, 255 for none.
// Returns false, with `image` empty, where the file is not one or libjpeg
// reports an error or a warning (corrupt data); throws std::bad_alloc when
// memory runs out.
bool decodeCmykJpeg(const unsigned char* bytes, std::size_t size, RgbaImage& image);

#endif  // VSC2DDS_DECODE_DECODE_CMYK_JPEG_H_
