// A format's maintained library decoding one file alone (libpng, libtiff, libwebp, OpenEXR, stb_image for TGA, PSD, Netpbm and HDR), the floor of any converter that reads that format, timed from outside as the tool is.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <ImfArray.h>
#include <ImfRgbaFile.h>
#include <png.h>
#include <stb/stb_image.h>
#include <tiffio.h>
#include <webp/decode.h>

namespace {

bool decodePng(const char* path) {
  png_image image = {};
  // libpng's simplified API wants the version set and the other fields zero before the read
  // begins.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  // Set between the two reads: the first fills in the file's own format, and this overrides it so
  // that the second converts to 8-bit RGBA. PNG_IMAGE_SIZE depends on the format, so the buffer is
  // sized after it.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> texels(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, texels.data(), 0, nullptr) != 0;
}

bool decodeTiff(const char* path) {
  TIFF* tiff = TIFFOpen(path, "r");
  if (tiff == nullptr) return false;
  std::uint32_t width = 0, height = 0;
  bool ok = TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
            TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) == 1 && width > 0 && height > 0;
  // Stays empty when a size tag is missing or zero; the && below then skips the decode, while
  // TIFFClose still runs.
  std::vector<std::uint32_t> texels(ok ? std::size_t(width) * height : 0);
  ok = ok && TIFFReadRGBAImageOriented(tiff, width, height, texels.data(), ORIENTATION_TOPLEFT, 0) != 0;
  TIFFClose(tiff);
  return ok;
}

bool readFile(const char* path, std::vector<unsigned char>& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  unsigned char chunk[1 << 16];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  // fread returns 0 at the end of the file and on an error alike, so the error flag tells them
  // apart, read before fclose ends the stream.
  const bool ok = std::ferror(file) == 0;
  return std::fclose(file) == 0 && ok;
}

bool decodeWebp(const char* path) {
  std::vector<unsigned char> bytes;
  if (!readFile(path, bytes)) return false;
  int width = 0, height = 0;
  unsigned char* texels = WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
  WebPFree(texels);
  return texels != nullptr;
}

bool decodeExr(const char* path) {
  try {
    Imf::RgbaInputFile file(path);
    const Imath::Box2i window = file.dataWindow();
    const int width = window.max.x - window.min.x + 1, height = window.max.y - window.min.y + 1;
    Imf::Array2D<Imf::Rgba> texels(height, width);
    // OpenEXR addresses a pixel by its data window coordinates, base + x + y * width, so the base
    // is moved back by the window's corner. With the corner at (2, 3) and a width of 10 it moves
    // back 32 texels, and pixel (2, 3) lands on the array's first.
    file.setFrameBuffer(&texels[0][0] - window.min.x - std::size_t(window.min.y) * width, 1, width);
    file.readPixels(window.min.y, window.max.y);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool decodeWithStb(const char* path, bool light) {
  int width = 0, height = 0, channels = 0;
  // The 4 asks for four channels whatever the file holds; `light` picks float texels over 8-bit
  // ones.
  void* texels = light ? static_cast<void*>(stbi_loadf(path, &width, &height, &channels, 4))
                       : static_cast<void*>(stbi_load(path, &width, &height, &channels, 4));
  stbi_image_free(texels);
  return texels != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s IMAGE\n(exits 3 for a format no library here decodes)\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  // The match is case-sensitive, so "PNG" exits 3. Without a dot, find_last_of gives npos, which
  // wraps to 0 on the + 1, and the whole path is compared.
  const std::string extension = path.substr(path.find_last_of('.') + 1);
  bool ok;
  if (extension == "png") {
    ok = decodePng(argv[1]);
  } else if (extension == "tif" || extension == "tiff") {
    ok = decodeTiff(argv[1]);
  } else if (extension == "webp") {
    ok = decodeWebp(argv[1]);
  } else if (extension == "exr") {
    ok = decodeExr(argv[1]);
  } else if (extension == "tga" || extension == "psd" || extension == "ppm" || extension == "pgm") {
    ok = decodeWithStb(argv[1], false);
  } else if (extension == "hdr") {
    ok = decodeWithStb(argv[1], true);
  } else {
    return 3;
  }
  if (!ok) std::fprintf(stderr, "%s: %s does not decode\n", argv[0], argv[1]);
  return ok ? 0 : 1;
}
