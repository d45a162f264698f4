// libpng's decode alone of one PNG to 8-bit RGBA, the floor of any converter that reads PNG, timed from outside as the tool is.
#include <cstdio>
#include <vector>

#include <png.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s IMAGE.png\n", argv[0]);
    return 2;
  }
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], image.message);
    return 1;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> texels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, texels.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], image.message);
    return 1;
  }
  return 0;
}
