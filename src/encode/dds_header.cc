// The header of the DDS files the tool writes: the one DevIL writes for such a texture.
#include "encode/dds_header.h"

#include <cstdint>

#include "format/byte_view.h"
#include "format/dds_format.h"

namespace {

using namespace dds;

}  // namespace

// Fills a zeroed buffer field by field with little-endian 32-bit values, so whatever is not set
// here stays zero. The pitch field holds the byte size of one face's top level, whatever the level
// or face count: 64x48 at DXT5 is 16 x 12 blocks of 16 bytes, 3072.
std::vector<unsigned char> ddsHeader(unsigned width, unsigned height,
                                     unsigned levels, DxtFormat format, bool cube) {
  std::vector<unsigned char> header(FILE_HEADER_SIZE, 0);
  putLe32(header, MAGIC_AT, fourCC("DDS "));
  putLe32(header, SIZE_AT, HEADER_SIZE);
  putLe32(header, FLAGS_AT, DDSD_WRITTEN_FLAGS);
  putLe32(header, HEIGHT_AT, height);
  putLe32(header, WIDTH_AT, width);
  putLe32(header, PITCH_AT,
                  static_cast<std::uint32_t>(dxtLevelSize(width, height, format)));
  putLe32(header, MIPMAP_COUNT_AT, levels);
  putLe32(header, PIXEL_FORMAT_SIZE_AT, PIXEL_FORMAT_SIZE);
  putLe32(header, PIXEL_FORMAT_FLAGS_AT, DDPF_FOURCC);
  putLe32(header, FOURCC_AT, fourCCOf(blockFormatOf(format)));
  std::uint32_t caps = DDSCAPS_TEXTURE;
  // COMPLEX marks more than one surface, so mipmaps or cube faces each call for it.
  if (levels > 1) caps |= DDSCAPS_COMPLEX | DDSCAPS_MIPMAP;
  if (cube) caps |= DDSCAPS_COMPLEX;
  putLe32(header, CAPS_AT, caps);
  putLe32(header, CAPS2_AT, cube ? DDSCAPS2_CUBEMAP | DDSCAPS2_ALL_FACES : 0);
  return header;
}
