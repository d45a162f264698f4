// A texture's faces, seen where its decode left them, encoded as a DDS file level by level on every thread, one face's chain at a time.
#ifndef VSC2DDS_ENCODE_ENCODE_TEXTURE_H_
#define VSC2DDS_ENCODE_ENCODE_TEXTURE_H_

#include <cstdint>
#include <functional>
#include <vector>

#include "bc/dxt_blocks.h"
#include "common/thread_bands.h"
#include "encode/early_halves.h"
#include "image/level_view.h"
#include "image/texture_role.h"

// Every byte of a file encoded into one is written exactly once.
using FileBytes = UninitializedBytes;

enum class Encoded {
  Done,
  MipmapsFailed,  // memory ran out while a chain was built
  Failed,         // the faces do not fit one shape, or memory ran out for the file
};

// Told, on the thread that called encodeTexture, how many of the texels of
// every level of every face have been encoded.
using EncodeProgress = std::function<void(std::uint64_t encoded, std::uint64_t texels)>;

struct EncodeOptions {
  EncodeProgress progress;  // where given, called about 20 times a second while blocks are made
  unsigned threads = hardwareThreads();
  // The blocks the file stored for the top levels, kept where they fit.
  const StoredBlocks* stored = nullptr;
  // What the texture is for (textureRoleOf), which decides how the levels
  // below the top are filtered; data's are filtered as stored.
  TextureRole role = TextureRole::Data;
  // The early colour halves of the first face's top level, made while it
  // was decoded, where some were; they are freed once that level is encoded.
  EarlyHalves* early = nullptr;
};

// Puts into `dds` the DDS file of a texture of one face, or of six faces as
// a cube map, seen in `faces`: the header (ddsHeader), then for each face
// its top level and, with `mipmaps`, every level below it down to 1x1, each
// the filtered level above (filterLevel, as mipFilterOf the role says),
// every level compressed by compressDxtBlockRows. A normal map's alpha is
// not transparency: at DXT1 its blocks are opaque, and it is never a
// cut-out. Where another texture is a cut-out at `format` (isCutOut) the
// levels below the top keep the top level's alpha-test coverage and every
// block the side of the test of each texel; a top level's stored blocks are
// kept where compressDxtBlockRows keeps them. Block rows and filtered rows
// are made in bands on up to `options.threads` threads, written straight to
// their place: the file is the same byte for byte whatever the count, and no
// thread runs on once it returns. The top levels are read in place and never
// copied whole, and the chain below the top is held for one face at a time.
Encoded encodeTexture(const std::vector<LevelView>& faces, bool mipmaps, DxtFormat format,
                      FileBytes& dds, const EncodeOptions& options = {});

#endif  // VSC2DDS_ENCODE_ENCODE_TEXTURE_H_
