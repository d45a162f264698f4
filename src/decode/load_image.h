// Image files decoded only once the tool has read and checked their bytes: by the tool where DevIL would misread them, else by DevIL.
#ifndef VSC2DDS_DECODE_LOAD_IMAGE_H_
#define VSC2DDS_DECODE_LOAD_IMAGE_H_

#include <cstddef>
#include <string>
#include <vector>

#include <IL/il.h>

#include "format/block_format.h"
#include "image/decoded_rows.h"
#include "image/level_view.h"
#include "image/rgba_image.h"

// The top level of every face of a loaded image, one face or the six of a
// cube map, wherever it is held: in `decoded`, the tool's own decode, or in
// DevIL's image, which `faces` then sees in place.
struct LoadedImage {
  std::vector<RgbaImage> decoded;
  UninitializedBytes texels;  // the tool's own decode in the file's layout (RGB or RGBA), row by row
  std::vector<LevelView> faces;
  StoredBlocks stored;  // the DXT blocks of a DDS file's top levels, none for other files
};

// Reads the file at `path` (whole, but for a format that streams, which
// its decode reads on), decides its type (imageTypeOf) and, only
// when its check passes (checkImage, run once), decodes it from the layout
// the check read: DDS, TGA, TIFF (through libtiff), PSD, GIF, Netpbm, SGI,
// HDR, DIB icons (ICO and CUR), WebP (through libwebp) and OpenEXR (through
// the OpenEXR library) always, and BMP files of OS/2's header, 16-bit texels
// or bit fields, monochrome PCX and CMYK or YCCK JPEG (through libjpeg),
// 8-bit RGB and RGBA PNG files, RGB JPEG files and OpenEXR files (decodePng,
// decodeJpeg and decodeExr, which tell `rows` of their rows where it is
// given), by the tool; the other PNG
// files (PNG icons too) and the other JPEG, BMP and PCX files by DevIL into
// the bound image `image` (BMP files rewritten where bmpForDevil says). The
// file's bytes are freed before it returns. Returns false, with `loaded`
// empty, when the file cannot be read, is of no accepted type, fails the
// check, does not decode, memory runs out or DevIL fails to load it.
bool loadCheckedImage(const std::string& path, ILuint image, LoadedImage& loaded,
                      DecodedRows* rows = nullptr);

// Does the same for the `size` bytes at `bytes`, a file named `path`.
bool loadCheckedBytes(const std::string& path, const unsigned char* bytes, std::size_t size,
                      ILuint image, LoadedImage& loaded, DecodedRows* rows = nullptr);

#endif  // VSC2DDS_DECODE_LOAD_IMAGE_H_
