// A texture's faces, seen where DevIL holds them, encoded as a DDS file level by level, one face's chain at a time.
#ifndef VSC2DDS_DDS_ENCODE_TEXTURE_H_
#define VSC2DDS_DDS_ENCODE_TEXTURE_H_

#include <vector>

#include "bc/dxt_blocks.h"
#include "image/level_view.h"

enum class Encoded {
  Done,
  MipmapsFailed,  // memory ran out while a chain was built
  Failed,         // the faces do not fit one shape, or memory ran out for the file
};

// Puts into `dds` the DDS file of a texture of one face, or of six faces as
// a cube map, seen in `faces`: the header (ddsHeader), then for each face
// its top level and, with `mipmaps`, every level below it down to 1x1, each
// the filtered level above (filterLevel) and compressed by compressDxtLevel.
// Where the texture is a cut-out at `format` (isCutOut) the levels below the
// top keep the top level's alpha-test coverage and every block the side of
// the test of each texel. The top levels are read a strip of rows at a
// time and never copied whole, and the chain below the top is held for one
// face at a time.
Encoded encodeTexture(const std::vector<LevelView>& faces, bool mipmaps, DxtFormat format,
                      std::vector<unsigned char>& dds);

#endif  // VSC2DDS_DDS_ENCODE_TEXTURE_H_
