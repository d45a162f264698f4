// The layout of an OpenEXR file as its check reads it: the first part's size and the channels it is shown from; the OpenEXR check, OpenEXR's guard.
#include "format/exr_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/exr_header.h"
#include "format/texture_side.h"

namespace {

// The scanlines each compression puts in one chunk, by OpenEXR's number:
// none, RLE, ZIPS, ZIP, PIZ, PXR24, B44, B44A, DWAA, DWAB.
const unsigned LINES_A_CHUNK[] = {1, 1, 1, 16, 32, 16, 32, 32, 32, 256};
const int COMPRESSIONS = sizeof LINES_A_CHUNK / sizeof LINES_A_CHUNK[0];

std::uint64_t bytesOf(const ExrChannel& channel) { return channel.type == EXR_HALF ? 2 : 4; }

// A texel's bytes of samples in every channel.
std::uint64_t texelBytes(const ExrPart& part) {
  std::uint64_t bytes = 0;
  for (const ExrChannel& channel : part.channels) bytes += bytesOf(channel);
  return bytes;
}

// A level's side: the part's halved `level` times, rounded as the tiles say.
std::uint64_t levelSide(std::uint64_t side, unsigned level, unsigned rounding) {
  const std::uint64_t shown =
      rounding == EXR_ROUND_UP ? (side + (std::uint64_t(1) << level) - 1) >> level : side >> level;
  return shown > 0 ? shown : 1;
}

// The levels of a side, down to 1, rounded as the tiles say.
unsigned levelsOf(std::uint64_t side, unsigned rounding) {
  unsigned levels = 1;
  while (levelSide(side, levels - 1, rounding) > 1) ++levels;
  return levels;
}

std::uint64_t tilesAcross(std::uint64_t side, std::uint32_t tile) { return (side + tile - 1) / tile; }

// Products and sums of counts that a damaged header makes as large as it
// likes stop at the largest count rather than wrap.
const std::uint64_t MOST = ~std::uint64_t(0);
std::uint64_t times(std::uint64_t a, std::uint64_t b) { return b != 0 && a > MOST / b ? MOST : a * b; }
std::uint64_t plus(std::uint64_t a, std::uint64_t b) { return a > MOST - b ? MOST : a + b; }

// How many chunks the part's offset table lists: one for each chunk of
// scanlines, or for each tile of each level.
std::uint64_t chunksOf(const ExrPart& part) {
  const std::uint64_t width = widthOf(part);
  const std::uint64_t height = heightOf(part);
  if (!part.tiled) return tilesAcross(height, LINES_A_CHUNK[part.compression]);
  const unsigned across = levelsOf(width, part.rounding), down = levelsOf(height, part.rounding);
  std::uint64_t chunks = 0;
  if (part.levelMode == EXR_ONE_LEVEL) {
    chunks = times(tilesAcross(width, part.tileWidth), tilesAcross(height, part.tileHeight));
  } else if (part.levelMode == EXR_MIPMAP_LEVELS) {
    for (unsigned level = 0; level < (across > down ? across : down); ++level) {
      chunks = plus(chunks, times(tilesAcross(levelSide(width, level, part.rounding), part.tileWidth),
                                  tilesAcross(levelSide(height, level, part.rounding), part.tileHeight)));
    }
  } else {
    for (unsigned x = 0; x < across; ++x) {
      for (unsigned y = 0; y < down; ++y) {
        chunks = plus(chunks, times(tilesAcross(levelSide(width, x, part.rounding), part.tileWidth),
                                    tilesAcross(levelSide(height, y, part.rounding), part.tileHeight)));
      }
    }
  }
  return chunks;
}

// Checks what every part must hold whether it is read or not, as the
// library reads every part's header and offset table, and returns the
// part's chunks.
bool partHolds(const ExrPart& part, std::size_t size, std::uint64_t& chunks) {
  if (!part.hasWindow || !part.hasChannels || part.channels.empty() || part.compression < 0 ||
      part.compression >= COMPRESSIONS || part.maxX < part.minX || part.maxY < part.minY) {
    return false;
  }
  for (const ExrChannel& channel : part.channels) {
    if ((channel.type != EXR_UINT && channel.type != EXR_HALF && channel.type != EXR_FLOAT) ||
        channel.xSampling < 1 || channel.ySampling < 1) {
      return false;
    }
  }
  if (part.tiled) {
    if (!part.hasTiles || part.tileWidth < 1 || part.tileHeight < 1 ||
        part.levelMode > EXR_RIPMAP_LEVELS || part.rounding > EXR_ROUND_UP) {
      return false;
    }
    // The library makes room for a whole tile, and for a row of tiles
    // across the part: neither may ask more than the file can code.
    const std::uint64_t width = widthOf(part);
    const std::uint64_t height = heightOf(part);
    const std::uint64_t across = width > part.tileWidth ? width : part.tileWidth;
    const std::uint64_t down = height > part.tileHeight ? height : part.tileHeight;
    if (!declaredFits(times(times(across, down), texelBytes(part)), size, EXR_MOST_EXPANSION)) {
      return false;
    }
  }
  chunks = chunksOf(part);
  if (part.chunkCount < 0) return false;
  if (std::uint64_t(part.chunkCount) > chunks) chunks = std::uint64_t(part.chunkCount);
  return true;
}

const ExrChannel* channelNamed(const ExrPart& part, const char* name) {
  for (const ExrChannel& channel : part.channels) {
    if (channel.name == name) return &channel;
  }
  return nullptr;
}

bool everyTexel(const ExrChannel* channel) {
  return channel != nullptr && channel->xSampling == 1 && channel->ySampling == 1;
}

// Chooses how the first part's texels are shown: its one channel, whatever
// its name, as grey; else R, G and B; Y with RY and BY; or Y.
bool chooseShown(const ExrPart& part, ExrLayout& layout) {
  if (part.channels.size() == 1) {
    layout.shown = ExrShown::Grey;
    layout.grey = part.channels[0].name;
    return everyTexel(&part.channels[0]);
  }
  const ExrChannel* alpha = channelNamed(part, "A");
  if (alpha != nullptr && !everyTexel(alpha)) return false;
  layout.alpha = alpha != nullptr;
  if (channelNamed(part, "R") != nullptr || channelNamed(part, "G") != nullptr ||
      channelNamed(part, "B") != nullptr) {
    layout.shown = ExrShown::Rgb;
    return everyTexel(channelNamed(part, "R")) && everyTexel(channelNamed(part, "G")) &&
           everyTexel(channelNamed(part, "B"));
  }
  if (channelNamed(part, "RY") != nullptr && channelNamed(part, "BY") != nullptr) {
    layout.shown = ExrShown::LumaChroma;
    return everyTexel(channelNamed(part, "Y"));
  }
  layout.shown = ExrShown::Grey;
  if (channelNamed(part, "Y") != nullptr) {
    layout.grey = "Y";
    return everyTexel(channelNamed(part, "Y"));
  }
  return false;
}

// The first part's bytes of samples, each channel at its sampling.
std::uint64_t sampleBytes(const ExrPart& part, std::uint64_t width, std::uint64_t height) {
  std::uint64_t bytes = 0;
  for (const ExrChannel& channel : part.channels) {
    bytes += tilesAcross(width, std::uint32_t(channel.xSampling)) *
             tilesAcross(height, std::uint32_t(channel.ySampling)) * bytesOf(channel);
  }
  return bytes;
}

// The mathematical floor of `a` / `b`, for `b` > 0.
std::int64_t floorDivided(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The multiples of `step` from `low` to `high`: the samples of a channel
// of that sampling in a run of texels or lines.
std::int64_t multiplesIn(std::int64_t low, std::int64_t high, std::int64_t step) {
  return floorDivided(high, step) - floorDivided(low - 1, step);
}

// The bytes of the uncompressed chunk of scanlines that begins at row `y`.
std::uint64_t rawLinesBytes(const ExrPart& part, std::int64_t y) {
  const std::int64_t last = std::min<std::int64_t>(y + LINES_A_CHUNK[part.compression] - 1, part.maxY);
  std::uint64_t bytes = 0;
  for (const ExrChannel& channel : part.channels) {
    bytes += std::uint64_t(multiplesIn(y, last, channel.ySampling)) *
             std::uint64_t(multiplesIn(part.minX, part.maxX, channel.xSampling)) * bytesOf(channel);
  }
  return bytes;
}

// The bytes of uncompressed tile (`x`, `y`) of level (`levelX`, `levelY`),
// or 0 where there is no such tile.
std::uint64_t rawTileBytes(const ExrPart& part, std::uint32_t x, std::uint32_t y, std::uint32_t levelX,
                           std::uint32_t levelY) {
  const std::uint64_t width = widthOf(part);
  const std::uint64_t height = heightOf(part);
  const unsigned across = levelsOf(width, part.rounding), down = levelsOf(height, part.rounding);
  const bool level = part.levelMode == EXR_ONE_LEVEL       ? levelX == 0 && levelY == 0
                     : part.levelMode == EXR_MIPMAP_LEVELS ? levelX == levelY && levelX < std::max(across, down)
                                                       : levelX < across && levelY < down;
  if (!level) return 0;
  const std::uint64_t levelWidth = levelSide(width, levelX, part.rounding);
  const std::uint64_t levelHeight = levelSide(height, levelY, part.rounding);
  if (x >= tilesAcross(levelWidth, part.tileWidth) || y >= tilesAcross(levelHeight, part.tileHeight)) {
    return 0;
  }
  const std::uint64_t tileWidth = std::min<std::uint64_t>(part.tileWidth, levelWidth - std::uint64_t(x) * part.tileWidth);
  const std::uint64_t tileHeight = std::min<std::uint64_t>(part.tileHeight, levelHeight - std::uint64_t(y) * part.tileHeight);
  return tileWidth * tileHeight * texelBytes(part);
}

// Reads the `chunks` offsets of the first part's table at `tableAt`, each
// of which must point past every table (at `chunksAt`) into the file: the
// libraries differ on a file whose table does not hold (3.1 refuses it, 3.3
// walks the chunks to rebuild it), and a sound file's always does.
bool readChunkOffsets(const ByteView& view, std::size_t tableAt, std::uint64_t chunks,
                      std::uint64_t chunksAt, std::vector<std::uint64_t>& offsets) {
  offsets.resize(chunks);
  for (std::uint64_t chunk = 0; chunk < chunks; ++chunk) {
    if (!view.le64(tableAt + chunk * 8, offsets[chunk]) || offsets[chunk] < chunksAt ||
        offsets[chunk] >= view.size) {
      return false;
    }
  }
  return true;
}

// The library reads an uncompressed chunk for as many samples as the
// header makes of its lines or tile, whatever length the chunk states, so
// a header wider than the stored lines would read on into the next chunk
// and past the file's end. Each chunk at `offsets` must state those bytes
// and hold them within the file.
bool rawChunksHold(const ByteView& view, const std::vector<std::uint64_t>& offsets,
                   const ExrPart& part, bool multiPart) {
  for (const std::uint64_t offset : offsets) {
    std::size_t at = std::size_t(offset) + (multiPart ? 4 : 0);  // after the part's number
    std::uint64_t expected = 0;
    std::uint32_t length = 0;
    if (part.tiled) {
      std::uint32_t place[4];
      for (int i = 0; i < 4; ++i) {
        if (!view.le32(at, place[i])) return false;
        at += 4;
      }
      expected = rawTileBytes(part, place[0], place[1], place[2], place[3]);
    } else {
      std::uint32_t y = 0;
      if (!view.le32(at, y)) return false;
      at += 4;
      const std::int64_t row = exrInt(y);
      if (row < part.minY || row > part.maxY) return false;
      expected = rawLinesBytes(part, row);
    }
    if (!view.le32(at, length) || expected == 0 || length != expected || !view.has(at + 4, length)) {
      return false;
    }
  }
  return true;
}

// Keeps the offsets of the first `chunks` of `offsets` (the first level's,
// as every level mode lists it first) where each lies after the one
// before.
void noteFrontToBack(const std::vector<std::uint64_t>& offsets, std::uint64_t chunks,
                     ExrLayout& layout) {
  layout.rowOrderedChunks.clear();
  if (chunks > offsets.size()) return;
  for (std::uint64_t chunk = 1; chunk < chunks; ++chunk) {
    if (offsets[chunk] <= offsets[chunk - 1]) return;
  }
  layout.rowOrderedChunks.assign(offsets.begin(), offsets.begin() + std::ptrdiff_t(chunks));
}

}  // namespace

bool checkExr(const unsigned char* bytes, std::size_t size, ExrLayout& layout) {
  const ByteView view{bytes, size};
  ExrHeaders headers;
  if (!readExrHeaders(view, headers)) return false;
  const std::vector<ExrPart>& parts = headers.parts;
  std::uint64_t chunks = 0;
  for (const ExrPart& part : parts) {
    std::uint64_t partChunks = 0;
    if (!partHolds(part, size, partChunks)) return false;
    chunks = plus(chunks, partChunks);
  }
  // The offset tables follow the headers, each offset 8 bytes.
  const std::size_t at = headers.tablesAt;
  if (at > size || (size - at) / 8 < chunks) return false;

  const ExrPart& first = parts[0];
  if (first.deep) return false;
  const std::uint64_t width = widthOf(first);
  const std::uint64_t height = heightOf(first);
  if (!sidesFit(width, height) || !chooseShown(first, layout)) return false;
  layout.width = static_cast<unsigned>(width);
  layout.height = static_cast<unsigned>(height);
  std::vector<std::uint64_t> offsets;
  if (!readChunkOffsets(view, at, chunksOf(first), at + chunks * 8, offsets) ||
      (first.compression == 0 && !rawChunksHold(view, offsets, first, headers.multiPart))) {
    return false;
  }
  layout.chunkRows = first.tiled ? first.tileHeight : LINES_A_CHUNK[first.compression];
  layout.chunksAcross = first.tiled ? unsigned(tilesAcross(width, first.tileWidth)) : 1;
  noteFrontToBack(offsets, first.tiled ? std::uint64_t(layout.chunksAcross) * tilesAcross(height, first.tileHeight)
                                       : offsets.size(), layout);
  layout.chunksReadOnThreads = first.tiled || (first.lineOrder == 0 && !layout.rowOrderedChunks.empty());
  return declaredFits(sampleBytes(first, width, height), size, EXR_MOST_EXPANSION);
}
