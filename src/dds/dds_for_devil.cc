// DDS files rewritten before DevIL reads them: the top level of each face alone, with room for DevIL's wide reads.
#include "dds/dds_for_devil.h"

#include "check/byte_view.h"
#include "check/dds_layout.h"
#include "dds/dds_format.h"

using namespace dds;

bool ddsTopLevelsOnly(const unsigned char* bytes, std::size_t size,
                      std::vector<unsigned char>& top) {
  DdsLayout layout;
  if (!readDdsLayout(bytes, size, layout)) return false;
  const bool narrowTexels = layout.texelBytes > 0 && layout.texelBytes < 4;
  if (layout.levels == 1 && !narrowTexels) return false;
  const std::uint64_t spare = narrowTexels ? 4 : 0;
  top.assign(bytes, bytes + FILE_HEADER_SIZE);
  // One level, with the mipmap flags gone; a cube map stays COMPLEX.
  const ByteView view{bytes, size};
  std::uint32_t flags = 0, caps = 0;
  view.le32(FLAGS_AT, flags);
  view.le32(CAPS_AT, caps);
  flags &= ~DDSD_MIPMAPCOUNT;
  if (narrowTexels) {
    // DevIL then reads each face by the linear size, spare bytes included.
    flags = (flags | DDSD_LINEARSIZE) & ~DDSD_PITCH;
    putField(top, PITCH_AT, static_cast<std::uint32_t>(layout.topBytes + spare));
  }
  putField(top, FLAGS_AT, flags);
  putField(top, MIPMAP_COUNT_AT, 1);
  putField(top, CAPS_AT, caps & ~DDSCAPS_MIPMAP);
  for (std::uint64_t face = 0; face < layout.faces; ++face) {
    const unsigned char* level = bytes + FILE_HEADER_SIZE + face * layout.chainBytes;
    top.insert(top.end(), level, level + layout.topBytes);
    top.insert(top.end(), spare, 0);
  }
  return true;
}
