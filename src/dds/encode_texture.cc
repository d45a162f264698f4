// A texture's faces, seen where DevIL holds them, encoded as a DDS file level by level, one face's chain at a time.
#include "dds/encode_texture.h"

#include <algorithm>
#include <new>

#include "dds/dds_header.h"
#include "format/dds_format.h"
#include "image/coverage.h"
#include "image/mipmaps.h"

namespace {

bool oneShape(const std::vector<LevelView>& faces) {
  if (faces.size() != 1 && faces.size() != dds::CUBE_FACES) return false;
  for (const LevelView& face : faces) {
    if (face.width == 0 || face.height == 0 || face.texels == nullptr ||
        face.width != faces[0].width || face.height != faces[0].height) {
      return false;
    }
  }
  return true;
}

// Appends the blocks of `top`, one block row from a strip of its rows at a time.
void appendTopBlocks(const LevelView& top, DxtFormat format, bool alphaTest,
                     std::vector<unsigned char>& dds) {
  RgbaImage strip;
  const std::size_t rowBytes = dxtLevelSize(top.width, 1, format);
  for (unsigned y = 0; y < top.height; y += dds::BLOCK_SIDE) {
    readRows(top, y, std::min(dds::BLOCK_SIDE, top.height - y), strip);
    const std::size_t at = dds.size();
    dds.resize(at + rowBytes);
    compressDxtLevel(strip, format, dds.data() + at, alphaTest);
  }
}

// The level below `top`, each row filtered from the rows of `top` it covers.
RgbaImage secondLevel(const LevelView& top) {
  RgbaImage level;
  level.width = dds::nextLevelSide(top.width);
  level.height = dds::nextLevelSide(top.height);
  level.texels.resize(std::size_t(level.width) * level.height * 4);
  RgbaImage strip;
  for (unsigned y = 0; y < level.height; ++y) {
    const Span rows = spanOf(y, top.height, level.height);
    readRows(top, rows.first, rows.count, strip);
    filterLevel(strip.texels.data(), top.width, rows.count,
                level.texels.data() + std::size_t(y) * level.width * 4, level.width, 1);
  }
  return level;
}

// The levels of one face below its top, with the top's coverage kept where
// the texture is a cut-out. Throws std::bad_alloc when memory runs out.
MipChain chainBelow(const LevelView& top, bool cutOut) {
  MipChain chain{secondLevel(top)};
  if (!buildMipChain(chain)) throw std::bad_alloc();
  if (cutOut) {
    const double coverage = alphaCoverage(top);
    for (RgbaImage& level : chain) keepAlphaCoverage(level, coverage);
  }
  return chain;
}

}  // namespace

Encoded encodeTexture(const std::vector<LevelView>& faces, bool mipmaps, DxtFormat format,
                      std::vector<unsigned char>& dds) {
  if (!oneShape(faces)) return Encoded::Failed;
  const LevelView& first = faces.front();
  const unsigned levels = mipmaps ? dds::fullChainLength(first.width, first.height) : 1;
  // The blocks of the levels below the top keep the side of each texel's
  // alpha test; the top's are exact at DXT1 and binary at DXT3 and DXT5.
  const bool cutOut = levels > 1 && isCutOut(faces, format);
  try {
    std::size_t size = dds::FILE_HEADER_SIZE;
    for (unsigned level = 0, w = first.width, h = first.height; level < levels; ++level) {
      size += faces.size() * dxtLevelSize(w, h, format);
      w = dds::nextLevelSide(w);
      h = dds::nextLevelSide(h);
    }
    dds = ddsHeader(first.width, first.height, levels, format, faces.size() == dds::CUBE_FACES);
    dds.reserve(size);
  } catch (const std::bad_alloc&) {
    return Encoded::Failed;
  }
  for (const LevelView& top : faces) {
    MipChain below;
    try {
      appendTopBlocks(top, format, cutOut, dds);
      if (levels == 1) continue;
    } catch (const std::bad_alloc&) {
      return Encoded::Failed;
    }
    try {
      below = chainBelow(top, cutOut);
    } catch (const std::bad_alloc&) {
      return Encoded::MipmapsFailed;
    }
    for (const RgbaImage& level : below) {
      const std::size_t at = dds.size();
      dds.resize(at + dxtLevelSize(level.width, level.height, format));
      compressDxtLevel(level, format, dds.data() + at, cutOut);
    }
  }
  return Encoded::Done;
}
