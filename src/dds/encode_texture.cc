// A texture's faces, seen where its decode left them, encoded as a DDS file level by level on every thread, one face's chain at a time.
#include "dds/encode_texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "dds/dds_header.h"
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
  bool alphaTest = false;
  unsigned threads = 1;
  std::atomic<std::uint64_t> encoded{0};
  std::uint64_t texels = 0;
  const EncodeProgress* progress = nullptr;
};

// Returns the level below `top`, its texels not yet filtered. Throws
// std::bad_alloc when memory runs out.
RgbaImage levelBelow(const LevelView& top) {
  RgbaImage level;
  level.width = dds::nextLevelSide(top.width);
  level.height = dds::nextLevelSide(top.height);
  level.texels.resize(std::size_t(level.width) * level.height * 4);
  return level;
}

// Filters row `y` of `below`, the level under `top`, from the rows of `top`
// it covers, read in place where `top` holds 8-bit RGBA (the filter sums
// each box, so rows stored from the bottom serve as well), else through
// `strip`. Throws std::bad_alloc when memory runs out.
void filterRowBelow(const LevelView& top, unsigned y, RgbaImage& below, RgbaImage& strip) {
  const Span rows = spanOf(y, top.height, below.height);
  const unsigned char* source = nullptr;
  if (isRgbaLayout(top.layout)) {
    const unsigned stored = top.bottomFirst ? top.height - rows.first - rows.count : rows.first;
    source = top.texels + std::size_t(stored) * top.width * 4;
  } else {
    readRows(top, rows.first, rows.count, strip);
    source = strip.texels.data();
  }
  filterLevel(source, top.width, rows.count, below.texels.data() + std::size_t(y) * below.width * 4,
              below.width, 1);
}

// Compresses `level` into its blocks at `out`, block rows in bands,
// keeping what the blocks at `stored` in `storedFormat` give where there
// are any. Where `below` is given, the rows of the level under `level`
// whose boxes start in a block row are filtered into it right after that
// row's blocks, while its texels are still in the cache: block row r
// covers rows 4r to 4r + 3, whose boxes make rows 2r and 2r + 1 below.
// Throws std::bad_alloc when memory runs out.
void encodeLevel(const LevelView& level, Encoding& encoding, unsigned char* out,
                 const unsigned char* stored = nullptr,
                 BlockFormat storedFormat = BlockFormat::Dxt1, RgbaImage* below = nullptr) {
  const std::size_t rowBytes = dxtLevelSize(level.width, 1, encoding.format);
  const std::size_t blocksAcross = (level.width + dds::BLOCK_SIDE - 1) / dds::BLOCK_SIDE;
  const std::size_t storedRowBytes = blocksAcross * blockBytesOf(storedFormat);
  const unsigned rows = (level.height + dds::BLOCK_SIDE - 1) / dds::BLOCK_SIDE;
  // Small levels are over before a report could show.
  std::function<void()> report;
  if (encoding.progress != nullptr && *encoding.progress && rows >= 2 * MIN_BAND_BLOCK_ROWS) {
    report = [&encoding] { (*encoding.progress)(encoding.encoded.load(), encoding.texels); };
  }
  runInBands(
      rows, encoding.threads, MIN_BAND_BLOCK_ROWS,
      [&](std::size_t first, std::size_t end) {
        RgbaImage strip;
        for (std::size_t row = first; row < end; ++row) {
          compressDxtBlockRowsKeeping(
              level, static_cast<unsigned>(row), static_cast<unsigned>(row + 1), encoding.format,
              out + row * rowBytes, encoding.alphaTest,
              stored == nullptr ? nullptr : stored + row * storedRowBytes, storedFormat);
          const unsigned high = std::min<unsigned>(dds::BLOCK_SIDE,
                                                   level.height - unsigned(row) * dds::BLOCK_SIDE);
          encoding.encoded += std::uint64_t(level.width) * high;
          if (below == nullptr) continue;
          const unsigned endBelow = std::min<unsigned>(2 * unsigned(row) + 2, below->height);
          for (unsigned y = 2 * unsigned(row); y < endBelow; ++y) {
            filterRowBelow(level, y, *below, strip);
          }
        }
      },
      report);
}

// Completes the chain of one face below its top from `second`, the level
// under the top already filtered, with the top's coverage kept where the
// texture is a cut-out. Throws std::bad_alloc when memory runs out.
MipChain chainBelow(const LevelView& top, RgbaImage second, bool cutOut, unsigned threads) {
  // Not braced: an initializer list would copy the level, a quarter of the
  // top, while both stay held.
  MipChain chain;
  chain.push_back(std::move(second));
  if (!buildMipChain(chain, threads)) throw std::bad_alloc();
  if (cutOut) {
    const double coverage = alphaCoverage(top);
    for (RgbaImage& level : chain) keepAlphaCoverage(level, coverage);
  }
  return chain;
}

}  // namespace

Encoded encodeTexture(const std::vector<LevelView>& faces, bool mipmaps, DxtFormat format,
                      FileBytes& dds, const EncodeOptions& options) {
  if (!oneShape(faces)) return Encoded::Failed;
  const LevelView& first = faces.front();
  const unsigned levels = mipmaps ? dds::fullChainLength(first.width, first.height) : 1;
  Encoding encoding;
  encoding.format = format;
  // The blocks of the levels below the top keep the side of each texel's
  // alpha test; the top's are exact at DXT1 and binary at DXT3 and DXT5.
  encoding.alphaTest = levels > 1 && isCutOut(faces, format);
  encoding.threads = std::max(1u, options.threads);
  encoding.progress = &options.progress;
  const StoredBlocks* stored = options.stored;
  if (stored != nullptr && (stored->faces.size() != faces.size() ||
                            stored->faces[0].size() !=
                                dds::blockLevelBytes(first.width, first.height,
                                                     blockBytesOf(stored->format)))) {
    stored = nullptr;  // blocks of another shape than the faces keep nothing
  }
  std::size_t size = dds::FILE_HEADER_SIZE;
  for (unsigned level = 0, w = first.width, h = first.height; level < levels; ++level) {
    size += faces.size() * dxtLevelSize(w, h, format);
    encoding.texels += faces.size() * std::uint64_t(w) * h;
    w = dds::nextLevelSide(w);
    h = dds::nextLevelSide(h);
  }
  try {
    const std::vector<unsigned char> header =
        ddsHeader(first.width, first.height, levels, format, faces.size() == dds::CUBE_FACES);
    dds.resize(size);
    std::memcpy(dds.data(), header.data(), header.size());
  } catch (const std::bad_alloc&) {
    return Encoded::Failed;
  }
  unsigned char* out = dds.data() + dds::FILE_HEADER_SIZE;
  for (std::size_t face = 0; face < faces.size(); ++face) {
    const LevelView& top = faces[face];
    RgbaImage second;
    if (levels > 1) {
      try {
        second = levelBelow(top);
      } catch (const std::bad_alloc&) {
        return Encoded::MipmapsFailed;
      }
    }
    RgbaImage* below = levels > 1 ? &second : nullptr;
    try {
      if (stored != nullptr) {
        encodeLevel(top, encoding, out, stored->faces[face].data(), stored->format, below);
      } else {
        encodeLevel(top, encoding, out, nullptr, BlockFormat::Dxt1, below);
      }
    } catch (const std::bad_alloc&) {
      // The blocks themselves take no memory: what ran out was the filter's.
      return below != nullptr ? Encoded::MipmapsFailed : Encoded::Failed;
    }
    out += dxtLevelSize(top.width, top.height, format);
    if (levels == 1) continue;
    MipChain chain;
    try {
      chain = chainBelow(top, std::move(second), encoding.alphaTest, encoding.threads);
    } catch (const std::bad_alloc&) {
      return Encoded::MipmapsFailed;
    }
    for (const RgbaImage& level : chain) {
      try {
        encodeLevel(viewOf(level), encoding, out);
      } catch (const std::bad_alloc&) {
        return Encoded::Failed;
      }
      out += dxtLevelSize(level.width, level.height, format);
    }
  }
  return Encoded::Done;
}
