// Test helper: DDS files of every shape (mip chains, cube maps, volumes) and storage, written byte by byte.
#ifndef VSC2DDS_TESTS_DDS_WRITER_H_
#define VSC2DDS_TESTS_DDS_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "test_images.h"

// The fields of a DDS file's 128-byte header that files vary; every other
// byte is zero.
struct DdsFields {
  std::uint32_t flags = 0x1007;  // CAPS, HEIGHT, WIDTH, PIXELFORMAT
  std::uint32_t width = 0, height = 0;
  std::uint32_t pitch = 0;  // or linear size
  std::uint32_t depth = 0, mipmaps = 0;
  std::uint32_t formatFlags = 0;  // 0x4 a FourCC, 0x40 RGB, 0x20000 luminance, 0x1 alpha, 0x2 alpha alone
  std::string fourCC;             // its four characters, where formatFlags has 0x4
  std::uint32_t bits = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  std::uint32_t caps = 0x1000, caps2 = 0;
};

// Returns the 128 header bytes of `fields`, "DDS " first.
std::string ddsHeaderOf(const DdsFields& fields);

// Returns the bytes of a 32-bit BGRA DDS file. `faces` holds one face, or the
// six of a cube map, each a chain of levels from the top; a chain of more
// than one level must halve down to 1x1. With `depth` above 1 it is a volume
// texture of one level whose texels are `depth` slices, one after the other.
std::string uncompressedDds(const std::vector<std::vector<ImageLevel>>& faces,
                            unsigned depth = 1);

// Returns the bytes of a DDS file of blocks in `fourCC` ("DXT1", "DXT3" or
// "DXT5") of a `width` x `height` top level: `faces` holds one face, or the
// six of a cube map, each a chain of levels from the top, each level its
// blocks' bytes.
std::string blockDds(const char* fourCC, unsigned width, unsigned height,
                     const std::vector<std::vector<std::string>>& faces);

// Returns `legacy`, a DDS file of blocks or of uncompressed texels, with a
// DX10 header of `dxgiFormat` in place of its pixel format: a cube map where
// `legacy` is one, else a texture of `dimension` (3 2D, 2 1D), an array of
// one.
std::string dx10Of(const std::string& legacy, unsigned dxgiFormat, unsigned dimension = 3);

// A DXT1 block of one colour, given in 5, 6 and 5 bits.
std::string solidDxt1Block(unsigned red5, unsigned green6, unsigned blue5);

// A `width` x `height` level of one colour.
ImageLevel solidLevel(unsigned width, unsigned height, unsigned char red,
                      unsigned char green, unsigned char blue, unsigned char alpha = 255);

#endif  // VSC2DDS_TESTS_DDS_WRITER_H_
