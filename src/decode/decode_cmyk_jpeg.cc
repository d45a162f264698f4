// CMYK and YCCK JPEG files decoded by the tool through libjpeg and turned into RGB, where DevIL hands their inks on as RGBA.
#include "decode/decode_cmyk_jpeg.h"

#include <vector>

#include "decode/ink_light.h"
#include "decode/jpeg_decoder.h"

namespace {

unsigned char share(unsigned ink, unsigned black, bool inverted) {
  // Inverted inks are the light that remains: 255 is no ink.
  return lightLeftByInks(inverted ? ink : 255 - ink, inverted ? black : 255 - black);
}

bool isCmyk(const jpeg_decompress_struct& info) {
  return info.num_components == 4 &&
         (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK);
}

// Decodes every row as CMYK into `texels` (sized for the frame) and turns
// it into RGBA in place.
bool decodeRows(JpegDecoder& decoder, unsigned char* texels) {
  if (setjmp(decoder.error.back) != 0) return false;
  jpeg_decompress_struct& info = decoder.info;
  info.out_color_space = JCS_CMYK;
  if (!jpeg_start_decompress(&info) || info.output_components != 4 ||
      info.output_width != info.image_width || info.output_height != info.image_height) {
    return false;
  }
  const bool inverted = info.saw_Adobe_marker != 0;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = texels + std::size_t(info.output_scanline) * info.output_width * 4;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
    for (JDIMENSION x = 0; x < info.output_width; ++x) {
      unsigned char* texel = row + std::size_t(x) * 4;
      const unsigned black = texel[3];
      texel[0] = share(texel[0], black, inverted);
      texel[1] = share(texel[1], black, inverted);
      texel[2] = share(texel[2], black, inverted);
      texel[3] = 255;
    }
  }
  return jpeg_finish_decompress(&info) != FALSE;
}

}  // namespace

bool decodeCmykJpeg(const unsigned char* bytes, std::size_t size, RgbaImage& image) {
  image = RgbaImage();
  JpegDecoder decoder(true);
  if (!readJpegHeader(decoder, bytes, size) || !isCmyk(decoder.info)) return false;
  image.width = decoder.info.image_width;
  image.height = decoder.info.image_height;
  image.texels.resize(std::size_t(image.width) * image.height * 4);
  if (!decodeRows(decoder, image.texels.data())) {
    image = RgbaImage();
    return false;
  }
  return true;
}
