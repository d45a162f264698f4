// A texture's faces, seen where its decode left them, encoded as a DDS file level by level on every thread, one face's chain at a time.
#include "encode/encode_texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "encode/dds_header.h"
#include "format/dds_format.h"
#include "image/coverage.h"
#include "image/mipmaps.h"

namespace {

// Fewer block rows than these a thread are made where they are asked for:
// a thread costs more than they do.
const std::size_t MIN_BAND_BLOCK_ROWS = 8;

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

// What the levels of one call share: the count of texels encoded, which
// the bands add to and the calling thread reports.
struct Encoding {
  DxtFormat format;
  MipFilter filter = MipFilter::Stored;
  bool alphaTest = false;
  unsigned threads = 1;
  std::atomic<std::uint64_t> encoded{0};
  std::uint64_t texels = 0;
  const EncodeProgress* progress = nullptr;
};

// What a level is encoded from beyond its texels, where it has them.
struct LevelSources {
  const unsigned char* stored = nullptr;  // the file's own blocks of the level
  BlockFormat storedFormat = BlockFormat::Dxt1;
  RgbaImage* below = nullptr;             // the level under it, filtered as it goes
  const EarlyHalves* early = nullptr;     // its early colour halves
};

// Compresses `level` into its blocks at `out`, block rows in bands,
// keeping what the blocks `sources.stored` give where there are any, and
// starting from the early halves of `sources.early` where it has them.
// Where `sources.below` is given, the rows of the level under `level`
// whose boxes start in a block row are filtered into it right after that
// row's blocks, while its texels are still in the cache: block row r
// covers rows 4r to 4r + 3, whose boxes make rows 2r and 2r + 1 below.
// Throws std::bad_alloc when memory runs out.
void encodeLevel(const LevelView& level, Encoding& encoding, unsigned char* out,
                 const LevelSources& sources = {}) {
  const unsigned char* stored = sources.stored;
  RgbaImage* below = sources.below;
  const EarlyHalves* early = sources.early;
  const std::size_t rowBytes = dxtLevelSize(level.width, 1, encoding.format);
  const std::size_t storedRowBytes = blockLevelBytes(level.width, 1, sources.storedFormat);
  const unsigned rows = blocksAcross(level.height);
  // Small levels are over before a report could show.
  std::function<void()> report;
  if (encoding.progress != nullptr && *encoding.progress && rows >= 2 * MIN_BAND_BLOCK_ROWS) {
    report = [&encoding] { (*encoding.progress)(encoding.encoded.load(), encoding.texels); };
  }
  runInBands(
      rows, encoding.threads, MIN_BAND_BLOCK_ROWS,
      [&](std::size_t first, std::size_t end) {
        MipScratch scratch;
        for (std::size_t row = first; row < end; ++row) {
          BlockRowOptions options;
          options.format = encoding.format;
          options.alphaTest = encoding.alphaTest;
          options.stored = stored == nullptr ? nullptr : stored + row * storedRowBytes;
          options.storedFormat = sources.storedFormat;
          options.early = early == nullptr ? nullptr : early->halvesOfRow(unsigned(row));
          compressDxtBlockRows(level, static_cast<unsigned>(row), static_cast<unsigned>(row + 1),
                               out + row * rowBytes, options);
          const unsigned high = std::min<unsigned>(dds::BLOCK_SIDE,
                                                   level.height - unsigned(row) * dds::BLOCK_SIDE);
          encoding.encoded += std::uint64_t(level.width) * high;
          if (below == nullptr) continue;
          const unsigned endBelow = std::min<unsigned>(2 * unsigned(row) + 2, below->height);
          for (unsigned y = 2 * unsigned(row); y < endBelow; ++y) {
            filterRowBelow(level, y, *below, scratch, encoding.filter);
          }
        }
      },
      report);
}

// Completes the chain of one face below its top from `second`, the level
// under the top already filtered, with the top's coverage kept where the
// texture is a cut-out. Throws std::bad_alloc when memory runs out.
MipChain chainBelow(const LevelView& top, RgbaImage second, bool cutOut, unsigned threads,
                    MipFilter filter) {
  // Not braced: an initializer list would copy the level, a quarter of the
  // top, while both stay held.
  MipChain chain;
  chain.push_back(std::move(second));
  if (!buildMipChain(chain, threads, filter)) throw std::bad_alloc();
  if (cutOut) {
    const double coverage = alphaCoverage(top);
    for (RgbaImage& level : chain) keepAlphaCoverage(level, coverage);
  }
  return chain;
}

}  // namespace

Encoded encodeTexture(const std::vector<LevelView>& given, bool mipmaps, DxtFormat format,
                      FileBytes& dds, const EncodeOptions& options) {
  if (!oneShape(given)) return Encoded::Failed;
  const bool normalMap = options.role == TextureRole::NormalMap;
  // A normal map's alpha, a height where it holds one, is no transparency:
  // DXT1's one bit would wipe every texel below 128, so it is read as opaque.
  std::vector<LevelView> opaque;
  if (normalMap && format == DxtFormat::Dxt1) {
    opaque = given;
    for (LevelView& face : opaque) face.layout.alpha = false;
  }
  const std::vector<LevelView>& faces = opaque.empty() ? given : opaque;
  const LevelView& first = faces.front();
  const unsigned levels = mipmaps ? dds::fullChainLength(first.width, first.height) : 1;
  Encoding encoding;
  encoding.format = format;
  encoding.filter = mipFilterOf(options.role);
  // The blocks of the levels below the top keep the side of each texel's
  // alpha test; the top's are exact at DXT1 and binary at DXT3 and DXT5.
  encoding.alphaTest = levels > 1 && !normalMap && isCutOut(faces, format);
  encoding.threads = std::max(1u, options.threads);
  encoding.progress = &options.progress;
  // Stored blocks of a normal map read as opaque could keep transparency.
  const StoredBlocks* stored = opaque.empty() ? options.stored : nullptr;
  if (stored != nullptr &&
      (stored->faces.size() != faces.size() ||
       stored->faces[0].size() != blockLevelBytes(first.width, first.height, stored->format))) {
    stored = nullptr;  // blocks of another shape than the faces keep nothing
  }
  std::size_t size = dds::FILE_HEADER_SIZE;
  for (unsigned level = 0, w = first.width, h = first.height; level < levels; ++level) {
    size += faces.size() * dxtLevelSize(w, h, format);
    encoding.texels += faces.size() * std::uint64_t(w) * h;
    w = dds::nextLevelSide(w);
    h = dds::nextLevelSide(h);
  }
  // Memory that runs out ends the call here, with what the step it ran out
  // in means: the file's own bytes and blocks, or the chain's levels.
  Encoded outOfMemory = Encoded::Failed;
  try {
    const std::vector<unsigned char> header =
        ddsHeader(first.width, first.height, levels, format, faces.size() == dds::CUBE_FACES);
    dds.resize(size);
    std::memcpy(dds.data(), header.data(), header.size());
    unsigned char* out = dds.data() + dds::FILE_HEADER_SIZE;
    for (std::size_t face = 0; face < faces.size(); ++face) {
      const LevelView& top = faces[face];
      // The blocks themselves take no memory: with the level below filtered
      // in the top's bands, what runs out there is the chain's.
      outOfMemory = levels > 1 ? Encoded::MipmapsFailed : Encoded::Failed;
      RgbaImage second;
      if (levels > 1) second = levelBelow(top);
      RgbaImage* below = levels > 1 ? &second : nullptr;
      const EarlyHalves* early =
          face == 0 && options.early != nullptr && options.early->fits(top) ? options.early : nullptr;
      LevelSources sources;
      if (stored != nullptr) {
        sources.stored = stored->faces[face].data();
        sources.storedFormat = stored->format;
      }
      sources.below = below;
      sources.early = early;
      encodeLevel(top, encoding, out, sources);
      out += dxtLevelSize(top.width, top.height, format);
      if (early != nullptr) options.early->clear();  // before the chain's levels are made
      if (levels == 1) continue;
      const MipChain chain = chainBelow(top, std::move(second), encoding.alphaTest,
                                        encoding.threads, encoding.filter);
      outOfMemory = Encoded::Failed;
      for (const RgbaImage& level : chain) {
        encodeLevel(viewOf(level), encoding, out);
        out += dxtLevelSize(level.width, level.height, format);
      }
    }
  } catch (const std::bad_alloc&) {
    return outOfMemory;
  }
  return Encoded::Done;
}
