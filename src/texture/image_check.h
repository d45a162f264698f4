// Image files checked before DevIL parses them: their type from their content, and containers that hold what they claim.
#ifndef VSC2DDS_TEXTURE_IMAGE_CHECK_H_
#define VSC2DDS_TEXTURE_IMAGE_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest side of a texture that Direct3D 11 and 12 hardware samples.
const unsigned MAX_TEXTURE_SIDE = 16384;

// The image formats the tool accepts.
enum class ImageType { Unknown, Png, Jpeg, Dds, Bmp, Tga, Pcx };

// Returns the type of a file of `size` bytes at `bytes` named `path`: from
// the signature where the format has one (PNG, JPEG, DDS, BMP), else from the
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

// What a well-formed DDS file holds: `faces` (1, or 6 for a cube map), each
// a chain of `levels` taking `chainBytes`, the top level `topBytes` of them.
struct DdsLayout {
  std::uint64_t faces = 1;
  std::uint64_t levels = 1;
  std::uint64_t topBytes = 0;
  std::uint64_t chainBytes = 0;
  std::uint64_t texelBytes = 0;  // of an uncompressed format, 0 for blocks
  bool volume = false;
};

// Reads the layout of a DDS file; returns false where ddsIsWellFormed does.
bool readDdsLayout(const unsigned char* bytes, std::size_t size, DdsLayout& layout);

// Puts into `top` the DDS file of the same texture with the top level of
// each face alone, and for uncompressed texels of fewer than 4 bytes with a
// linear size that covers 4 spare bytes after each face. Returns false, and
// leaves `top` unspecified, when the file is not well-formed, is a volume
// texture, or needs neither. DevIL 1.7.8 leaks the chains of a cube map's
// faces, which the tool drops anyway, and reads such texels 4 bytes at a
// time, up to 3 bytes past the end of what it read from the file.
bool ddsTopLevelsOnly(const unsigned char* bytes, std::size_t size,
                      std::vector<unsigned char>& top);

#endif  // VSC2DDS_TEXTURE_IMAGE_CHECK_H_
