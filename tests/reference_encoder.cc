// Test helper: the whole-chain encoder that the streaming one must match byte for byte.
#include "reference_encoder.h"

#include <new>

#include "encode/dds_header.h"
#include "dxt_levels.h"
#include "format/dds_format.h"
#include "image/coverage.h"
#include "image/level_view.h"
#include "image/mipmaps.h"

namespace {

using namespace dds;

// True when every face holds the same chain, each level the size that
// halving the one above gives, down to 1x1 when there are several.
bool facesFitOneShape(const std::vector<MipChain>& faces) {
  // This also turns away an empty list, so that front() below is valid.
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
      // Four bytes a texel are required, so an 8x4 level must hold exactly 128; the compressor can
      // then rely on the sizes it is given.
      if (face[i].width != first[i].width || face[i].height != first[i].height ||
          face[i].texels.size() != std::size_t(face[i].width) * face[i].height * 4) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Whether the texture is a cut-out is decided once, from the tops of all faces together and before
// any chain grows, so the faces of a cube get the same treatment. Each face must already hold its
// top level.
bool buildMipChains(std::vector<MipChain>& faces, DxtFormat format) {
  std::vector<LevelView> tops;
  for (const MipChain& face : faces) tops.push_back(viewOf(face.front()));
  const bool cutOut = isCutOut(tops, format);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    MipChain& face = faces[i];
    if (!buildMipChain(face)) {
      // Faces before this one already have full chains, so all are cut back, not just the one that
      // failed.
      for (MipChain& built : faces) built.resize(1);
      return false;
    }
    if (!cutOut) continue;
    // The target is measured on this face's own top level, which stays untouched because the loop
    // starts at 1.
    const double coverage = alphaCoverage(viewOf(face.front()));
    for (std::size_t level = 1; level < face.size(); ++level) keepAlphaCoverage(face[level], coverage);
  }
  return true;
}

// Sums the size of the whole file first, allocates it once, then compresses each level straight
// into its place. False also means that the allocation failed.
bool encodeDds(const std::vector<MipChain>& faces, DxtFormat format,
               std::vector<unsigned char>& dds, bool alphaTest) {
  if (!facesFitOneShape(faces)) return false;
  const MipChain& first = faces.front();
  std::size_t size = FILE_HEADER_SIZE;
  for (const RgbaImage& level : first) {
    // One face's levels stand for all, since the shape check has proved them equal. At DXT1's 8
    // bytes a block, a 4x4 chain (4x4, 2x2, 1x1) takes 24 bytes a face, 144 for a cube.
    size += faces.size() * dxtLevelSize(level.width, level.height, format);
  }
  try {
    dds = ddsHeader(first[0].width, first[0].height, static_cast<unsigned>(first.size()),
                    format, faces.size() == CUBE_FACES);
    // Growing the vector keeps the header bytes in front but may move the storage, so `out` is
    // taken only afterwards.
    dds.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  unsigned char* out = dds.data() + FILE_HEADER_SIZE;
  for (const MipChain& face : faces) {
    for (const RgbaImage& level : face) {
      compressDxtLevel(level, format, out, alphaTest);
      // The step uses the same size function as the sum above, so the last level ends exactly at
      // the end of `dds`.
      out += dxtLevelSize(level.width, level.height, format);
    }
  }
  return true;
}
