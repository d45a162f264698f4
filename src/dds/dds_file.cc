// DDS files written by the tool itself: the header DevIL writes, then the blocks of every level of every face.
#include "dds/dds_file.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "dds/dds_format.h"

namespace {

using namespace dds;

// Header flags, as DevIL sets them: CAPS, HEIGHT, WIDTH, PIXELFORMAT,
// MIPMAPCOUNT and LINEARSIZE, whether or not the file holds mipmaps.
const std::uint32_t DDSD_FLAGS = 0x000A1007;

std::uint32_t fourCCOf(DxtFormat format) {
  switch (format) {
    case DxtFormat::Dxt1: return fourCC("DXT1");
    case DxtFormat::Dxt3: return fourCC("DXT3");
    case DxtFormat::Dxt5: break;
  }
  return fourCC("DXT5");
}

// True when every face holds the same chain, each level the size that
// halving the one above gives, down to 1x1 when there are several.
bool facesFitOneShape(const std::vector<MipChain>& faces) {
  if (faces.size() != 1 && faces.size() != CUBE_FACES) return false;
  const MipChain& first = faces.front();
  if (first.empty() || first[0].width == 0 || first[0].height == 0) return false;
  for (std::size_t i = 1; i < first.size(); ++i) {
    if (first[i].width != nextLevelSide(first[i - 1].width) ||
        first[i].height != nextLevelSide(first[i - 1].height)) {
      return false;
    }
  }
  for (const MipChain& face : faces) {
    if (face.size() != first.size()) return false;
    for (std::size_t i = 0; i < face.size(); ++i) {
      if (face[i].width != first[i].width || face[i].height != first[i].height ||
          face[i].texels.size() != std::size_t(face[i].width) * face[i].height * 4) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

std::vector<unsigned char> ddsHeader(unsigned width, unsigned height,
                                     unsigned levels, DxtFormat format, bool cube) {
  std::vector<unsigned char> header(FILE_HEADER_SIZE, 0);
  putField(header, MAGIC_AT, fourCC("DDS "));
  putField(header, SIZE_AT, HEADER_SIZE);
  putField(header, FLAGS_AT, DDSD_FLAGS);
  putField(header, HEIGHT_AT, height);
  putField(header, WIDTH_AT, width);
  putField(header, PITCH_AT,
                  static_cast<std::uint32_t>(dxtLevelSize(width, height, format)));
  putField(header, MIPMAP_COUNT_AT, levels);
  putField(header, PIXEL_FORMAT_SIZE_AT, PIXEL_FORMAT_SIZE);
  putField(header, PIXEL_FORMAT_FLAGS_AT, DDPF_FOURCC);
  putField(header, FOURCC_AT, fourCCOf(format));
  std::uint32_t caps = DDSCAPS_TEXTURE;
  if (levels > 1) caps |= DDSCAPS_COMPLEX | DDSCAPS_MIPMAP;
  if (cube) caps |= DDSCAPS_COMPLEX;
  putField(header, CAPS_AT, caps);
  putField(header, CAPS2_AT, cube ? DDSCAPS2_CUBEMAP | DDSCAPS2_ALL_FACES : 0);
  return header;
}

bool encodeDds(const std::vector<MipChain>& faces, DxtFormat format,
               std::vector<unsigned char>& dds, bool alphaTest) {
  if (!facesFitOneShape(faces)) return false;
  const MipChain& first = faces.front();
  std::size_t size = FILE_HEADER_SIZE;
  for (const RgbaImage& level : first) {
    size += faces.size() * dxtLevelSize(level.width, level.height, format);
  }
  try {
    dds = ddsHeader(first[0].width, first[0].height, static_cast<unsigned>(first.size()),
                    format, faces.size() == CUBE_FACES);
    dds.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  unsigned char* out = dds.data() + FILE_HEADER_SIZE;
  for (const MipChain& face : faces) {
    for (const RgbaImage& level : face) {
      compressDxtLevel(level, format, out, alphaTest);
      out += dxtLevelSize(level.width, level.height, format);
    }
  }
  return true;
}
