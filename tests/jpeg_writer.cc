// Test helper: JPEG files written by libjpeg into memory: grey and RGB in the usual shapes, and four-component (CMYK and YCCK).
#include "jpeg_writer.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <jpeglib.h>

namespace {

// Compresses `samples`, `components` a texel, after `setUp` has set what
// the defaults leave.
std::string compressed(unsigned width, unsigned height, const std::string& samples,
                       int components, J_COLOR_SPACE space,
                       const std::function<void(jpeg_compress_struct&)>& setUp) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The library's default handlers print the message and exit the process, so no error return
  // reaches the code below.
  info.err = jpeg_std_error(&error);  // a test's error ends the test binary, loudly
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With `out` null and `size` 0, libjpeg allocates the buffer itself and enlarges it as needed;
  // the caller then owns it.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = space;
  // The defaults depend on the input colour space, so that is set first, and they overwrite
  // quality, sampling and scan settings, so `setUp` has to come after them.
  jpeg_set_defaults(&info);
  setUp(info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < height) {
    // Rows are tightly packed: at width 3 with 4 components, scanline 2 starts at byte 24.
    // `samples` must hold width * height * components bytes, as nothing here checks it. The cast
    // only satisfies libjpeg's non-const row type.
    JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<char*>(samples.data())) +
                   std::size_t(info.next_scanline) * width * components;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // `out` and `size` are final only once jpeg_finish_compress has run. Destroying the compressor
  // does not release this buffer, hence the free after the copy.
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

}  // namespace

std::string fourComponentJpeg(unsigned width, unsigned height, const std::string& samples,
                              bool ycck, bool adobeSegment) {
  return compressed(width, height, samples, 4, JCS_CMYK, [&](jpeg_compress_struct& info) {
    jpeg_set_colorspace(&info, ycck ? JCS_YCCK : JCS_CMYK);
    // jpeg_set_colorspace switches the Adobe marker on for both of these colour spaces, so the
    // flag must be set after that call or a request for no segment would be lost.
    info.write_Adobe_marker = adobeSegment ? TRUE : FALSE;
    jpeg_set_quality(&info, 100, TRUE);
  });
}

std::string colourJpeg(unsigned width, unsigned height, const std::string& samples,
                       const JpegShape& shape) {
  return compressed(width, height, samples, shape.grey ? 1 : 3, shape.grey ? JCS_GRAYSCALE : JCS_RGB,
                    [&](jpeg_compress_struct& info) {
                      jpeg_set_quality(&info, shape.quality, TRUE);
                      // Grey has a single component, so there is no chroma to sample against. For
                      // colour, chroma keeps its default factors of 1 by 1, which makes luma's
                      // factors the ratio itself.
                      if (!shape.grey) {
                        info.comp_info[0].h_samp_factor = shape.lumaAcross;
                        info.comp_info[0].v_samp_factor = shape.lumaDown;
                      }
                      if (shape.progressive) jpeg_simple_progression(&info);
                    });
}
