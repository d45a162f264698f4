// DDS files written by the tool itself: the header DevIL writes, then the blocks of every level of every face.
#include "texture/dds_file.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// Header flags, as DevIL sets them: CAPS, HEIGHT, WIDTH, PIXELFORMAT,
// MIPMAPCOUNT and LINEARSIZE, whether or not the file holds mipmaps.
const std::uint32_t DDSD_FLAGS = 0x000A1007;
const std::uint32_t DDPF_FOURCC = 0x4;
const std::uint32_t PIXEL_FORMAT_SIZE = 32;
const std::uint32_t DDSCAPS_COMPLEX = 0x8;
const std::uint32_t DDSCAPS_TEXTURE = 0x1000;
const std::uint32_t DDSCAPS_MIPMAP = 0x400000;
const std::uint32_t DDSCAPS2_CUBEMAP_ALL_FACES = 0xFE00;  // CUBEMAP and the six faces
const std::size_t CUBE_FACES = 6;

// Field offsets within the 128 bytes.
const std::size_t MAGIC_AT = 0;
const std::size_t SIZE_AT = 4;
const std::size_t FLAGS_AT = 8;
const std::size_t HEIGHT_AT = 12;
const std::size_t WIDTH_AT = 16;
const std::size_t LINEAR_SIZE_AT = 20;
const std::size_t MIPMAP_COUNT_AT = 28;
const std::size_t PIXEL_FORMAT_SIZE_AT = 76;
const std::size_t PIXEL_FORMAT_FLAGS_AT = 80;
const std::size_t FOURCC_AT = 84;
const std::size_t CAPS_AT = 108;
const std::size_t CAPS2_AT = 112;

// Writes the lowest byte first whatever the byte order of the machine, so 0x000A1007 is stored as
// 07 10 0A 00. The four bytes from `at` must already exist, since nothing here grows the vector.
void putLittleEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// The first character lands in the lowest byte, so putLittleEndian stores the code in reading
// order: "DXT1" becomes 0x31545844 and is written as 44 58 54 31. Going through uint8_t keeps a
// negative char from spreading its sign into the upper bytes.
std::uint32_t fourCC(const char code[5]) {
  return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8 |
         std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}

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
  // Also turns away an empty list, which front() below relies on.
  if (faces.size() != 1 && faces.size() != CUBE_FACES) return false;
  const MipChain& first = faces.front();
  if (first.empty() || first[0].width == 0 || first[0].height == 0) return false;
  for (std::size_t i = 1; i < first.size(); ++i) {
    // Halving rounds down and stops at 1, so 5x2 must be followed by 2x1 and then 1x1.
    if (first[i].width != std::max(1u, first[i - 1].width / 2) ||
        first[i].height != std::max(1u, first[i - 1].height / 2)) {
      return false;
    }
  }
  for (const MipChain& face : faces) {
    if (face.size() != first.size()) return false;
    for (std::size_t i = 0; i < face.size(); ++i) {
      // Four bytes per texel; the product is taken in size_t so that a large level does not wrap
      // at 32 bits.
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
  std::vector<unsigned char> header(DDS_HEADER_SIZE, 0);
  putLittleEndian(header, MAGIC_AT, fourCC("DDS "));
  // The size field leaves out the four magic bytes before it.
  putLittleEndian(header, SIZE_AT, DDS_HEADER_SIZE - 4);
  putLittleEndian(header, FLAGS_AT, DDSD_FLAGS);
  putLittleEndian(header, HEIGHT_AT, height);
  putLittleEndian(header, WIDTH_AT, width);
  // Covers the top level of a single face, not the whole chain.
  putLittleEndian(header, LINEAR_SIZE_AT,
                  static_cast<std::uint32_t>(dxtLevelSize(width, height, format)));
  putLittleEndian(header, MIPMAP_COUNT_AT, levels);
  putLittleEndian(header, PIXEL_FORMAT_SIZE_AT, PIXEL_FORMAT_SIZE);
  putLittleEndian(header, PIXEL_FORMAT_FLAGS_AT, DDPF_FOURCC);
  putLittleEndian(header, FOURCC_AT, fourCCOf(format));
  std::uint32_t caps = DDSCAPS_TEXTURE;
  // A cube map with one level is marked complex but not mipmapped.
  if (levels > 1) caps |= DDSCAPS_COMPLEX | DDSCAPS_MIPMAP;
  if (cube) caps |= DDSCAPS_COMPLEX;
  putLittleEndian(header, CAPS_AT, caps);
  putLittleEndian(header, CAPS2_AT, cube ? DDSCAPS2_CUBEMAP_ALL_FACES : 0);
  return header;
}

// Checks the shape before anything is allocated, so `dds` is untouched when the faces do not fit
// together.
bool encodeDds(const std::vector<MipChain>& faces, DxtFormat format,
               std::vector<unsigned char>& dds) {
  if (!facesFitOneShape(faces)) return false;
  const MipChain& first = faces.front();
  std::size_t size = DDS_HEADER_SIZE;
  // One chain stands for all faces because their shapes match. A 4x4 DXT1 cube map with three
  // levels takes 8 bytes a level, so 6 * 24 bytes follow the header.
  for (const RgbaImage& level : first) {
    size += faces.size() * dxtLevelSize(level.width, level.height, format);
  }
  try {
    dds = ddsHeader(first[0].width, first[0].height, static_cast<unsigned>(first.size()),
                    format, faces.size() == CUBE_FACES);
    // Keeps the header and adds room for the blocks. It comes before `out` is taken because
    // growing may move the buffer.
    dds.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  unsigned char* out = dds.data() + DDS_HEADER_SIZE;
  // A DDS file holds the full chain of one face before the next face begins, so the levels form
  // the inner loop.
  for (const MipChain& face : faces) {
    for (const RgbaImage& level : face) {
      compressDxtLevel(level, format, out);
      // Advances by the same sizes that were summed above, so the last level ends exactly at the
      // end of the buffer.
      out += dxtLevelSize(level.width, level.height, format);
    }
  }
  return true;
}
