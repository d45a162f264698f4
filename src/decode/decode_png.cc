// PNG files of 8-bit RGB or RGBA decoded by the tool through libpng, row by row, with the texels DevIL's loader gives.
#include "decode/decode_png.h"

#include <csetjmp>
#include <cstring>
#include <new>

#include <png.h>

#include "common/memory.h"

namespace {

struct Reader {
  const unsigned char* at;
  std::size_t left;
  ReleaseAsRead* release;  // null while the header is read: DevIL may read it all again
};

void readBytes(png_structp png, png_bytep data, std::size_t length) {
  Reader* reader = static_cast<Reader*>(png_get_io_ptr(png));
  if (length > reader->left) png_error(png, "the file ends early");
  std::memcpy(data, reader->at, length);
  reader->at += length;
  reader->left -= length;
  if (reader->release != nullptr) reader->release->readUpTo(reader->at);
}

// libpng's errors end the decode, and its messages are not the tool's to
// print.
void failDecode(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

class PngReader {
 public:
  PngReader() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failDecode, ignoreWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

struct Layout {
  png_uint_32 width = 0, height = 0;
  unsigned channels = 0;
};

// Reads the chunks before the image data and sets up libpng as DevIL's
// loader does for these layouts: no transform but, on Windows, its gamma
// correction for a screen of 2.2 where the file states a gamma. Returns
// NotHere for the other layouts, Failed where libpng fails.
OwnDecode readHeader(png_structp png, png_infop info, Reader& reader, Layout& layout) {
  if (setjmp(png_jmpbuf(png))) return OwnDecode::Failed;
  png_set_read_fn(png, &reader, readBytes);
  png_read_info(png, info);
  int depth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(png, info, &layout.width, &layout.height, &depth, &colourType, &interlace,
               nullptr, nullptr);
  if (depth != 8 || (colourType != PNG_COLOR_TYPE_RGB && colourType != PNG_COLOR_TYPE_RGBA) ||
      interlace != PNG_INTERLACE_NONE || png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
    return OwnDecode::NotHere;
  }
#ifdef _WIN32
  double fileGamma = 0;
  if (png_get_gAMA(png, info, &fileGamma) != 0) png_set_gamma(png, 2.2, fileGamma);
#endif
  png_read_update_info(png, info);
  layout.channels = png_get_channels(png, info);
  if (png_get_rowbytes(png, info) != std::size_t(layout.width) * layout.channels) {
    return OwnDecode::Failed;
  }
  return OwnDecode::Decoded;
}

// Decodes the rows into `texels`, telling `rows` of each. As DevIL's
// loader does, it stops after the last row: what follows it is not read.
bool readRows(png_structp png, unsigned char* texels, std::size_t rowBytes, png_uint_32 height,
              DecodedRows* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, texels + y * rowBytes, nullptr);
    if (rows != nullptr) rows->rowsDecoded(y + 1);
  }
  return true;
}

}  // namespace

OwnDecode decodePng(const unsigned char* bytes, std::size_t size, UninitializedBytes& texels,
                    LevelView& view, DecodedRows* rows, bool releaseAsRead) {
  texels.clear();
  PngReader reader;
  if (reader.info() == nullptr) throw std::bad_alloc();  // libpng's structures are small
  Reader input{bytes, size, nullptr};
  Layout layout;
  const OwnDecode header = readHeader(reader.png(), reader.info(), input, layout);
  if (header != OwnDecode::Decoded) return header;
  ReleaseAsRead release(bytes, releaseAsRead);
  input.release = &release;
  const ByteLayout byteLayout =
      layout.channels == 4 ? ByteLayout{4, 0, 1, 2, true} : ByteLayout{3, 0, 1, 2, false};
  return decodeRowsInto(layout.width, layout.height, byteLayout, texels, view, rows,
                        [&](unsigned char* at, DecodedRows* told) {
                          return readRows(reader.png(), at, std::size_t(layout.width) * layout.channels,
                                          layout.height, told);
                        });
}
