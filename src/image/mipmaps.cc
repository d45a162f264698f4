// Filtered mipmaps: every level the alpha-weighted box average of the level above.
#include "image/mipmaps.h"

#include <algorithm>
#include <new>
#include <utility>

#include "format/dds_format.h"
#include "common/thread_bands.h"

namespace {

// Fewer target texels than this a thread are filtered where they are asked for.
const std::size_t MIN_BAND_TEXELS = 1 << 16;

unsigned char roundedQuotient(unsigned numerator, unsigned denominator) {
  return static_cast<unsigned char>((2 * numerator + denominator) / (2 * denominator));
}

// Target texels whose spans are plain pairs: the first `columns` of target
// rows `firstRow` to `endRow` - 1, each a 2x2 box. The bulk of every level.
void filterBoxes(const unsigned char* source, unsigned sourceWidth,
                 unsigned char* target, unsigned targetWidth, unsigned columns,
                 unsigned firstRow, unsigned endRow) {
  const std::size_t stride = std::size_t(sourceWidth) * 4;
  for (unsigned y = firstRow; y < endRow; ++y) {
    const unsigned char* top = source + 2 * y * stride;
    const unsigned char* bottom = top + stride;
    unsigned char* out = target + std::size_t(y) * targetWidth * 4;
    for (unsigned x = 0; x < columns; ++x, top += 8, bottom += 8, out += 4) {
      const unsigned alpha = top[3] + top[7] + bottom[3] + bottom[7];
      for (int c = 0; c < 3; ++c) {
        if (alpha > 0) {
          const unsigned weighted = top[c] * top[3] + top[c + 4] * top[7] +
                                    bottom[c] * bottom[3] +
                                    bottom[c + 4] * bottom[7];
          out[c] = roundedQuotient(weighted, alpha);
        } else {
          out[c] = roundedQuotient(top[c] + top[c + 4] + bottom[c] + bottom[c + 4], 4);
        }
      }
      out[3] = roundedQuotient(alpha, 4);
    }
  }
}

// Any target texel, from the spans it covers: the edges of odd sizes.
void filterTexel(const unsigned char* source, unsigned sourceWidth, unsigned sourceHeight,
                 unsigned char* target, unsigned targetWidth, unsigned targetHeight,
                 unsigned x, unsigned y) {
  const Span rows = spanOf(y, sourceHeight, targetHeight);
  const Span columns = spanOf(x, sourceWidth, targetWidth);
  const std::size_t stride = std::size_t(sourceWidth) * 4;
  unsigned alpha = 0;
  unsigned weighted[3] = {0, 0, 0};  // colour times alpha
  unsigned plain[3] = {0, 0, 0};
  for (unsigned i = 0; i < rows.count; ++i) {
    const unsigned char* texel =
        source + (rows.first + i) * stride + std::size_t(columns.first) * 4;
    for (unsigned j = 0; j < columns.count; ++j, texel += 4) {
      alpha += texel[3];
      for (int c = 0; c < 3; ++c) {
        weighted[c] += texel[c] * texel[3];
        plain[c] += texel[c];
      }
    }
  }
  const unsigned texels = rows.count * columns.count;
  unsigned char* out = target + (std::size_t(y) * targetWidth + x) * 4;
  for (int c = 0; c < 3; ++c) {
    // Transparent throughout: no colour is seen, keep the plain average.
    out[c] = alpha > 0 ? roundedQuotient(weighted[c], alpha)
                       : roundedQuotient(plain[c], texels);
  }
  out[3] = roundedQuotient(alpha, texels);
}

// How many leading target texels along an axis cover a plain pair.
unsigned pairCount(unsigned sourceSize, unsigned targetSize) {
  if (sourceSize < 2 * targetSize) return 0;  // a side of 1
  return sourceSize == 2 * targetSize ? targetSize : targetSize - 1;
}

}  // namespace

Span spanOf(unsigned t, unsigned sourceSize, unsigned targetSize) {
  const unsigned first = std::min(2 * t, sourceSize - 1);
  const unsigned last = t + 1 == targetSize ? sourceSize - 1 : std::min(2 * t + 1, sourceSize - 1);
  return {first, last - first + 1};
}

void filterLevel(const unsigned char* source, unsigned sourceWidth,
                 unsigned sourceHeight, unsigned char* target,
                 unsigned targetWidth, unsigned targetHeight) {
  filterRows(source, sourceWidth, sourceHeight, target, targetWidth, targetHeight, 0,
             targetHeight);
}

void filterRows(const unsigned char* source, unsigned sourceWidth, unsigned sourceHeight,
                unsigned char* target, unsigned targetWidth, unsigned targetHeight,
                unsigned firstRow, unsigned endRow) {
  const unsigned columns = pairCount(sourceWidth, targetWidth);
  const unsigned rows = pairCount(sourceHeight, targetHeight);
  filterBoxes(source, sourceWidth, target, targetWidth, columns, firstRow, std::min(endRow, rows));
  for (unsigned y = firstRow; y < endRow; ++y) {
    for (unsigned x = y < rows ? columns : 0; x < targetWidth; ++x) {
      filterTexel(source, sourceWidth, sourceHeight, target, targetWidth, targetHeight, x, y);
    }
  }
}

RgbaImage levelBelow(const LevelView& top) {
  RgbaImage level;
  level.width = dds::nextLevelSide(top.width);
  level.height = dds::nextLevelSide(top.height);
  level.texels.resize(std::size_t(level.width) * level.height * 4);
  return level;
}

void filterRowBelow(const LevelView& top, unsigned y, RgbaImage& below, RgbaImage& strip) {
  const Span rows = spanOf(y, top.height, below.height);
  const unsigned char* source = nullptr;
  if (isRgbaLayout(top.layout)) {
    // The span's rows lie together in memory, from its last where they are
    // stored from the bottom.
    source = rowOf(top, top.bottomFirst ? rows.first + rows.count - 1 : rows.first);
  } else {
    readRows(top, rows.first, rows.count, strip);
    source = strip.texels.data();
  }
  filterLevel(source, top.width, rows.count, below.texels.data() + std::size_t(y) * below.width * 4,
              below.width, 1);
}

bool buildMipChain(MipChain& chain, unsigned threads) {
  try {
    while (chain.back().width > 1 || chain.back().height > 1) {
      const RgbaImage& above = chain.back();
      RgbaImage level;
      level.width = dds::nextLevelSide(above.width);
      level.height = dds::nextLevelSide(above.height);
      level.texels.resize(std::size_t(level.width) * level.height * 4);
      runInBands(level.height, threads, MIN_BAND_TEXELS / level.width + 1,
                 [&](std::size_t first, std::size_t end) {
                   filterRows(above.texels.data(), above.width, above.height, level.texels.data(),
                              level.width, level.height, static_cast<unsigned>(first),
                              static_cast<unsigned>(end));
                 });
      chain.push_back(std::move(level));
    }
    return true;
  } catch (const std::bad_alloc&) {
    chain.resize(1);
    return false;
  }
}
