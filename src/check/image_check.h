// Image files checked before DevIL parses them: their type from their content, and containers that hold what they claim.
#ifndef VSC2DDS_CHECK_IMAGE_CHECK_H_
#define VSC2DDS_CHECK_IMAGE_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "format/texture_side.h"

// The image formats the tool accepts.
enum class ImageType { Unknown, Png, Jpeg, Dds, Bmp, Tga, Pcx, Tiff, Psd, Gif };

// Returns the type of a file of `size` bytes at `bytes` named `path`: from
// the signature where the format has one (PNG, JPEG, DDS, BMP, TIFF, PSD, GIF), else from the
// extension (".tga", ".pcx", in any case); a file with neither is taken for
// a TGA file when its header reads as one. Unknown for everything else.
ImageType imageTypeOf(const std::string& path, const unsigned char* bytes, std::size_t size);

// Returns true when the `size` bytes at `bytes` are a well-formed file of
// `type`: every structure its decoder walks lies within the bytes, every
// count and dimension is one the format allows, no side exceeds
// MAX_TEXTURE_SIDE, and the texels claimed fit what the bytes can hold.
bool imageIsWellFormed(ImageType type, const unsigned char* bytes, std::size_t size);

// The checks of each format, as imageIsWellFormed applies them.
bool pngIsWellFormed(const unsigned char* bytes, std::size_t size);
bool jpegIsWellFormed(const unsigned char* bytes, std::size_t size);
bool ddsIsWellFormed(const unsigned char* bytes, std::size_t size);
bool bmpIsWellFormed(const unsigned char* bytes, std::size_t size);
bool tgaIsWellFormed(const unsigned char* bytes, std::size_t size);
bool pcxIsWellFormed(const unsigned char* bytes, std::size_t size);
bool tiffIsWellFormed(const unsigned char* bytes, std::size_t size);
bool psdIsWellFormed(const unsigned char* bytes, std::size_t size);
bool gifIsWellFormed(const unsigned char* bytes, std::size_t size);

#endif  // VSC2DDS_CHECK_IMAGE_CHECK_H_
