// DXT block compression of one texture level: colour blocks and DXT5 alpha fitted here, DXT3 alpha with libsquish.
#include "bc/dxt_blocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <emmintrin.h>
#include <squish.h>
#include <stb_dxt.h>

#include "bc/alpha_block.h"
#include "bc/colour_block.h"
#include "bc/dxt_decode.h"
#include "format/dds_format.h"
#include "image/coverage.h"

namespace {

struct Block {
  unsigned char texels[16 * 4];
  int mask = 0;  // bit 4 * row + column set where the texel lies inside the level
};

// Takes the 4x4 texels at block column `bx`, row `by`, of a level seen in
// place. Outside the level the nearest texel inside stands in, so that
// the colour fit, which has no mask, sees only colours the block holds.
void gatherBlock(const LevelView& level, unsigned bx, unsigned by, Block& block) {
  const ByteLayout& layout = level.layout;
  const bool rgba = isRgbaLayout(layout);
  // Most blocks lie inside the level: their rows are read whole.
  const bool inside = bx * 4 + 4 <= level.width && by * 4 + 4 <= level.height;
  block.mask = inside ? 0xFFFF : 0;
  for (unsigned row = 0; row < 4; ++row) {
    const unsigned char* source = rowOf(level, std::min(by * 4 + row, level.height - 1));
    unsigned char* target = block.texels + row * 16;
    if (inside) {
      source += std::size_t(bx) * 4 * layout.channels;
      if (rgba) {
        std::memcpy(target, source, 16);
      } else {
        // A row in one store: a row stored a byte at a time would keep
        // the encoder's loads of it waiting until every store had left.
        const unsigned step = layout.channels;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target),
                         _mm_setr_epi32(int(rgbaWordOf(source, layout)), int(rgbaWordOf(source + step, layout)),
                                        int(rgbaWordOf(source + 2 * step, layout)),
                                        int(rgbaWordOf(source + 3 * step, layout))));
      }
      continue;
    }
    for (unsigned column = 0; column < 4; ++column) {
      const unsigned x = std::min(bx * 4 + column, level.width - 1);
      copyTexelAsRgba(source + std::size_t(x) * layout.channels, layout, target + column * 4);
      if (by * 4 + row < level.height && bx * 4 + column < level.width) {
        block.mask |= 1 << (row * 4 + column);
      }
    }
  }
}

bool holdsCutOutTexels(const Block& block) {
  for (int i = 0; i < 16; ++i) {
    if ((block.mask >> i & 1) && block.texels[i * 4 + 3] < ALPHA_TEST_REFERENCE) return true;
  }
  return false;
}

bool alphaVaries(const Block& block) {
  for (int i = 1; i < 16; ++i) {
    if (block.texels[i * 4 + 3] != block.texels[3]) return true;
  }
  return false;
}

// Writes the explicit alpha half of a DXT3 block with squish and leaves the
// colour half as it is. squish always makes a whole block, so it is handed
// the alphas under one flat colour, which costs its colour fit next to
// nothing; that block's colour half is dropped.
void compressExplicitAlphaHalf(const Block& block, unsigned char* out) {
  unsigned char alphas[16 * 4] = {};
  for (int i = 0; i < 16; ++i) alphas[i * 4 + 3] = block.texels[i * 4 + 3];
  unsigned char whole[16];
  squish::CompressMasked(alphas, block.mask, whole, squish::kDxt3);
  std::memcpy(out, whole, 8);
}

// True when `decoded`, the alphas the block's DXT5 alpha half decodes to,
// leaves every texel inside the level on the same side of the alpha test's
// reference as it was.
bool keepsAlphaTest(const Block& block, const unsigned char decoded[16]) {
  for (int i = 0; i < 16; ++i) {
    if ((block.mask >> i & 1) &&
        (decoded[i] >= ALPHA_TEST_REFERENCE) != (block.texels[i * 4 + 3] >= ALPHA_TEST_REFERENCE)) {
      return false;
    }
  }
  return true;
}

// Writes the alpha half of a DXT5 block in the eight-value mode between the
// block's extremes, each texel taking the closest value on its own side of
// the reference: both extremes are values, so each side has one.
void compressAlphaTestHalf(const Block& block, unsigned char* out) {
  int high = 0, low = 255;
  for (int i = 0; i < 16; ++i) {
    if (!(block.mask >> i & 1)) continue;
    high = std::max(high, int(block.texels[i * 4 + 3]));
    low = std::min(low, int(block.texels[i * 4 + 3]));
  }
  if (high == low) {
    high = std::min(255, low + 1);
    low = high - 1;
  }
  int values[8] = {high, low};
  for (int k = 1; k < 7; ++k) values[k + 1] = ((7 - k) * high + k * low) / 7;
  std::uint64_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    const int alpha = block.texels[i * 4 + 3];
    int best = alpha >= ALPHA_TEST_REFERENCE ? 0 : 1;
    for (int v = 0; v < 8; ++v) {
      if ((values[v] >= ALPHA_TEST_REFERENCE) == (alpha >= ALPHA_TEST_REFERENCE) &&
          std::abs(values[v] - alpha) < std::abs(values[best] - alpha)) {
        best = v;
      }
    }
    indices |= std::uint64_t(best) << (3 * i);
  }
  out[0] = static_cast<unsigned char>(high);
  out[1] = static_cast<unsigned char>(low);
  for (int b = 0; b < 6; ++b) out[2 + b] = static_cast<unsigned char>(indices >> (8 * b));
}

// Writes the colour half of a DXT3 or DXT5 block fitted to the texels that
// show: the fit weighs every texel alike, so each fully transparent texel
// takes the colour of a visible one in turn before it, and no colour that
// never shows pulls the endpoints. The alpha half is left as it is.
void compressVisibleColourHalf(const Block& block, unsigned char* out) {
  int visible[16];
  int count = 0;
  for (int i = 0; i < 16; ++i) {
    if ((block.mask >> i & 1) && block.texels[i * 4 + 3] > 0) visible[count++] = i;
  }
  if (count == 0) {
    encodeColourBlock(block.texels, false, out + 8);
    return;
  }
  unsigned char texels[16 * 4];
  std::memcpy(texels, block.texels, sizeof texels);
  for (int i = 0, next = 0; i < 16; ++i) {
    if ((block.mask >> i & 1) && texels[i * 4 + 3] > 0) continue;
    std::memcpy(texels + i * 4, block.texels + visible[next++ % count] * 4, 3);
  }
  encodeColourBlock(texels, false, out + 8);
}

// True when some texel of the block inside the level is fully transparent
// and another is not.
bool mixesTransparentAndVisible(const Block& block) {
  bool transparent = false, visible = false;
  for (int i = 0; i < 16; ++i) {
    if (!(block.mask >> i & 1)) continue;
    (block.texels[i * 4 + 3] == 0 ? transparent : visible) = true;
  }
  return transparent && visible;
}

// Writes the colour half of a DXT3 or DXT5 block: its early half where it
// has one (`early`, else null), else, where the block mixes fully
// transparent texels with others, fitted to the colours that show.
void compressColourHalf(const Block& block, const EarlyColourHalf* early, unsigned char* out) {
  if (early != nullptr) {
    std::memcpy(out + 8, early->bytes, 8);
  } else if (mixesTransparentAndVisible(block)) {
    compressVisibleColourHalf(block, out);
  } else {
    encodeColourBlock(block.texels, false, out + 8);
  }
}

// stb's alpha half of a block of one alpha throughout, for each alpha,
// made by stb once: an opaque image asks for one in every block.
struct OneAlphaHalves {
  unsigned char half[256][8];
  OneAlphaHalves() {
    for (int alpha = 0; alpha < 256; ++alpha) {
      unsigned char alphas[16];
      std::memset(alphas, alpha, sizeof alphas);
      stb_compress_bc4_block(half[alpha], alphas);
    }
  }
};

// Writes the alpha half of a DXT5 block whose alpha `varies` or not
// (alphaVaries), and leaves the colour half as it is. One alpha throughout
// takes stb's exact half; a varying one the search of its ranges, never
// worse than stb's (encodeAlphaBlock).
void compressDxt5AlphaHalf(const Block& block, bool varies, unsigned char* out) {
  if (!varies) {
    static const OneAlphaHalves HALVES;
    std::memcpy(out, HALVES.half[block.texels[3]], 8);
    return;
  }
  unsigned char alphas[16];
  for (int i = 0; i < 16; ++i) alphas[i] = block.texels[i * 4 + 3];
  encodeAlphaBlock(alphas, block.mask, out);
}

bool everyTexelOpaque(const Block& block) {
  for (int i = 0; i < 16; ++i) {
    if (block.texels[i * 4 + 3] != 255) return false;
  }
  return true;
}

// `early` is the block's early half, or null.
void compressBlock(const Block& block, DxtFormat format, bool alphaTest,
                   const EarlyColourHalf* early, unsigned char* out) {
  switch (format) {
    case DxtFormat::Dxt1:
      // Transparent texels take the three-colour mode's fourth index,
      // which squish fits with the others masked out.
      if (early != nullptr) {
        std::memcpy(out, early->bytes, 8);
        addThreeColours(block.texels, out);
      } else if (holdsCutOutTexels(block)) {
        squish::CompressMasked(block.texels, block.mask, out,
                               squish::kDxt1 | squish::kColourClusterFit);
      } else {
        encodeColourBlock(block.texels, true, out);
      }
      break;
    case DxtFormat::Dxt5: {
      const bool varies = alphaVaries(block);
      compressDxt5AlphaHalf(block, varies, out);
      compressColourHalf(block, early, out);
      // A cut-out's texels keep their side of the test, whatever that
      // costs the alpha in between.
      if (varies && alphaTest) {
        unsigned char decoded[16];
        decompressAlphaBlock(out, decoded);
        if (!keepsAlphaTest(block, decoded)) compressAlphaTestHalf(block, out);
      }
      break;
    }
    case DxtFormat::Dxt3:
      // squish makes the alpha half, as stb has no DXT3 alpha.
      compressExplicitAlphaHalf(block, out);
      compressColourHalf(block, early, out);
      break;
  }
}

// A colour half whose first endpoint is the greater: four colours in every
// format, none of them transparent.
bool fourColours(const unsigned char* colour) {
  return (colour[0] | colour[1] << 8) > (colour[2] | colour[3] << 8);
}

// Overwrites the colour half of the block just made at `out` with the
// stored block's where that keeps its colours exactly: DXT3 and DXT5 read
// every colour half with four colours, DXT1 only one whose first endpoint is
// the greater, and then with every texel opaque.
void keepColourHalf(const Block& block, DxtFormat format, const unsigned char* stored,
                    BlockFormat storedFormat, unsigned char* out) {
  if (!isDxtFormat(storedFormat)) return;  // no colour half to keep
  const unsigned char* colour = storedFormat == BlockFormat::Dxt1 ? stored : stored + 8;
  if (format == DxtFormat::Dxt1) {
    if (!fourColours(colour) || holdsCutOutTexels(block)) return;
    std::memcpy(out, colour, 8);
    return;
  }
  if (storedFormat == BlockFormat::Dxt1 && !fourColours(colour)) return;
  std::memcpy(out + 8, colour, 8);
}

}  // namespace

const EarlyColourHalf NO_EARLY_HALF = {{0, 0, 0xFF, 0xFF, 0, 0, 0, 0}};

void compressDxtBlockRows(const LevelView& level, unsigned firstRow, unsigned endRow,
                          unsigned char* blocks, const BlockRowOptions& options) {
  const DxtFormat format = options.format;
  const unsigned char* stored = options.stored;
  const BlockFormat storedFormat = options.storedFormat;
  const EarlyColourHalf* early = options.early;
  const std::size_t blockBytes = blockBytesOf(blockFormatOf(format));
  const std::size_t storedBytes = stored == nullptr ? 0 : blockBytesOf(storedFormat);
  Block block;
  for (unsigned by = firstRow; by < endRow; ++by) {
    for (unsigned bx = 0; bx < blocksAcross(level.width); ++bx, blocks += blockBytes) {
      const EarlyColourHalf* half =
          early != nullptr && std::memcmp(early->bytes, NO_EARLY_HALF.bytes, 4) != 0 ? early
                                                                                      : nullptr;
      if (early != nullptr) ++early;
      if (stored != nullptr && storedFormat == blockFormatOf(format)) {
        std::memcpy(blocks, stored, blockBytes);
        stored += storedBytes;
        continue;
      }
      gatherBlock(level, bx, by, block);
      compressBlock(block, format, options.alphaTest, half, blocks);
      if (stored != nullptr) {
        keepColourHalf(block, format, stored, storedFormat, blocks);
        stored += storedBytes;
      }
    }
  }
}

void makeEarlyColourHalves(const LevelView& level, unsigned firstRow, unsigned endRow,
                           EarlyColourHalf* early) {
  Block block;
  for (unsigned by = firstRow; by < endRow; ++by) {
    for (unsigned bx = 0; bx < blocksAcross(level.width); ++bx, ++early) {
      gatherBlock(level, bx, by, block);
      if (everyTexelOpaque(block)) {
        encodeColourBlock(block.texels, false, early->bytes);
      } else {
        *early = NO_EARLY_HALF;
      }
    }
  }
}
