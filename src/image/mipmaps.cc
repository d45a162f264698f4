// Filtered mipmaps: every level the box average of the level above, of the stored values, of the light they stand for, or of the vectors they hold.
#include "image/mipmaps.h"

#include <algorithm>
#include <new>
#include <utility>

#include <cmath>
#include <cstdint>

#include "common/thread_bands.h"
#include "format/dds_format.h"
#include "image/linear_light.h"

namespace {

// Fewer target texels than this a thread are filtered where they are asked for.
const std::size_t MIN_BAND_TEXELS = 1 << 16;

unsigned char roundedQuotient(unsigned numerator, unsigned denominator) {
  return static_cast<unsigned char>((2 * numerator + denominator) / (2 * denominator));
}

// Calls filterBox(top, bottom, out) for the target texels whose spans are
// plain pairs: the first `columns` of target rows `firstRow` to `endRow` - 1,
// each a 2x2 box whose two texels of each row start at `top` and `bottom`.
// The bulk of every level.
template <typename FilterBox>
void forEachBox(const unsigned char* source, unsigned sourceWidth, unsigned char* target,
                unsigned targetWidth, unsigned columns, unsigned firstRow, unsigned endRow,
                FilterBox filterBox) {
  const std::size_t stride = std::size_t(sourceWidth) * 4;
  for (unsigned y = firstRow; y < endRow; ++y) {
    const unsigned char* top = source + 2 * y * stride;
    const unsigned char* bottom = top + stride;
    unsigned char* out = target + std::size_t(y) * targetWidth * 4;
    for (unsigned x = 0; x < columns; ++x, top += 8, bottom += 8, out += 4) {
      filterBox(top, bottom, out);
      out[3] = roundedQuotient(top[3] + top[7] + bottom[3] + bottom[7], 4);
    }
  }
}

// A box of stored values.
void storedBox(const unsigned char* top, const unsigned char* bottom, unsigned char* out) {
  const unsigned alpha = top[3] + top[7] + bottom[3] + bottom[7];
  for (int c = 0; c < 3; ++c) {
    if (alpha > 0) {
      const unsigned weighted = top[c] * top[3] + top[c + 4] * top[7] + bottom[c] * bottom[3] +
                                bottom[c + 4] * bottom[7];
      out[c] = roundedQuotient(weighted, alpha);
    } else {
      out[c] = roundedQuotient(top[c] + top[c + 4] + bottom[c] + bottom[c + 4], 4);
    }
  }
}

// The colour of a box in linear light: the light of each texel weighted by
// its alpha (plain where the box is transparent throughout), encoded again.
struct LightSum {
  std::uint64_t weighted[3] = {0, 0, 0};
  std::uint64_t plain[3] = {0, 0, 0};
  void add(const unsigned char* texel) {
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t light = linearLightOf(texel[c]);
      weighted[c] += std::uint64_t(light) * texel[3];
      plain[c] += light;
    }
  }
  void put(unsigned alpha, unsigned texels, unsigned char* out) const {
    for (int c = 0; c < 3; ++c) {
      const std::uint64_t light = alpha > 0 ? (2 * weighted[c] + alpha) / (2 * std::uint64_t(alpha))
                                            : (2 * plain[c] + texels) / (2 * std::uint64_t(texels));
      out[c] = srgbOf(static_cast<std::uint32_t>(light));
    }
  }
};

// The vector of a box: the sum of its texels' vectors, made unit length.
struct VectorSum {
  double sum[3] = {0, 0, 0};
  void add(const unsigned char* texel) {
    for (int c = 0; c < 3; ++c) sum[c] += texel[c] / 127.5 - 1.0;
  }
  void put(unsigned char* out) const {
    const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
    const double unit[3] = {length > 0 ? sum[0] / length : 0.0, length > 0 ? sum[1] / length : 0.0,
                            length > 0 ? sum[2] / length : 1.0};
    for (int c = 0; c < 3; ++c) {
      const double encoded = std::floor((unit[c] + 1.0) * 127.5 + 0.5);
      out[c] = static_cast<unsigned char>(std::min(255.0, std::max(0.0, encoded)));
    }
  }
};

// Any target texel, from the spans it covers: the edges of odd sizes.
void filterTexel(const unsigned char* source, unsigned sourceWidth, unsigned sourceHeight,
                 unsigned char* target, unsigned targetWidth, unsigned targetHeight,
                 unsigned x, unsigned y, MipFilter filter) {
  const Span rows = spanOf(y, sourceHeight, targetHeight);
  const Span columns = spanOf(x, sourceWidth, targetWidth);
  const std::size_t stride = std::size_t(sourceWidth) * 4;
  unsigned alpha = 0;
  unsigned weighted[3] = {0, 0, 0};  // colour times alpha
  unsigned plain[3] = {0, 0, 0};
  LightSum light;
  VectorSum vector;
  for (unsigned i = 0; i < rows.count; ++i) {
    const unsigned char* texel =
        source + (rows.first + i) * stride + std::size_t(columns.first) * 4;
    for (unsigned j = 0; j < columns.count; ++j, texel += 4) {
      alpha += texel[3];
      switch (filter) {
        case MipFilter::Stored:
          for (int c = 0; c < 3; ++c) {
            weighted[c] += texel[c] * texel[3];
            plain[c] += texel[c];
          }
          break;
        case MipFilter::LinearLight: light.add(texel); break;
        case MipFilter::UnitVectors: vector.add(texel); break;
      }
    }
  }
  const unsigned texels = rows.count * columns.count;
  unsigned char* out = target + (std::size_t(y) * targetWidth + x) * 4;
  switch (filter) {
    case MipFilter::Stored:
      for (int c = 0; c < 3; ++c) {
        // Transparent throughout: no colour is seen, keep the plain average.
        out[c] = alpha > 0 ? roundedQuotient(weighted[c], alpha)
                           : roundedQuotient(plain[c], texels);
      }
      break;
    case MipFilter::LinearLight: light.put(alpha, texels, out); break;
    case MipFilter::UnitVectors: vector.put(out); break;
  }
  out[3] = roundedQuotient(alpha, texels);
}

// Boxes of light and of vectors, each box's texels added in filterTexel's
// order, so that its edges and these pairs agree to the bit.
void lightBox(const unsigned char* top, const unsigned char* bottom, unsigned char* out) {
  const unsigned alpha = top[3] + top[7] + bottom[3] + bottom[7];
  if (alpha == 4 * 255) {
    // Opaque: every weight 255, so the weighted mean is the plain one.
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t sum = linearLightOf(top[c]) + linearLightOf(top[c + 4]) +
                                linearLightOf(bottom[c]) + linearLightOf(bottom[c + 4]);
      out[c] = srgbOf((sum + 2) / 4);
    }
    return;
  }
  LightSum light;
  for (const unsigned char* texel : {top, top + 4, bottom, bottom + 4}) light.add(texel);
  light.put(alpha, 4, out);
}

void vectorBox(const unsigned char* top, const unsigned char* bottom, unsigned char* out) {
  VectorSum vector;
  for (const unsigned char* texel : {top, top + 4, bottom, bottom + 4}) vector.add(texel);
  vector.put(out);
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
                 unsigned targetWidth, unsigned targetHeight, MipFilter filter) {
  filterRows(source, sourceWidth, sourceHeight, target, targetWidth, targetHeight, 0,
             targetHeight, filter);
}

void filterRows(const unsigned char* source, unsigned sourceWidth, unsigned sourceHeight,
                unsigned char* target, unsigned targetWidth, unsigned targetHeight,
                unsigned firstRow, unsigned endRow, MipFilter filter) {
  // The plain pairs, the bulk of every level, in one loop each.
  const unsigned columns = pairCount(sourceWidth, targetWidth);
  const unsigned rows = pairCount(sourceHeight, targetHeight);
  const unsigned pairRowsEnd = std::min(endRow, rows);
  switch (filter) {
    case MipFilter::Stored:
      forEachBox(source, sourceWidth, target, targetWidth, columns, firstRow, pairRowsEnd, storedBox);
      break;
    case MipFilter::LinearLight:
      forEachBox(source, sourceWidth, target, targetWidth, columns, firstRow, pairRowsEnd, lightBox);
      break;
    case MipFilter::UnitVectors:
      forEachBox(source, sourceWidth, target, targetWidth, columns, firstRow, pairRowsEnd, vectorBox);
      break;
  }
  for (unsigned y = firstRow; y < endRow; ++y) {
    for (unsigned x = y < rows ? columns : 0; x < targetWidth; ++x) {
      filterTexel(source, sourceWidth, sourceHeight, target, targetWidth, targetHeight, x, y,
                  filter);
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

void filterRowBelow(const LevelView& top, unsigned y, RgbaImage& below, RgbaImage& strip,
                    MipFilter filter) {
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
              below.width, 1, filter);
}

bool buildMipChain(MipChain& chain, unsigned threads, MipFilter filter) {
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
                              static_cast<unsigned>(end), filter);
                 });
      chain.push_back(std::move(level));
    }
    return true;
  } catch (const std::bad_alloc&) {
    chain.resize(1);
    return false;
  }
}
