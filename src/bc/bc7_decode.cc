// BC7 blocks decoded to texels as the format's specification defines them: every mode, partition, rotation and index set.
#include "bc/bc7_decode.h"

#include <cstdint>
#include <cstring>

namespace {

// The layout of each mode's block: its subsets, the bits of its partition,
// rotation and index-set fields, of each colour and alpha endpoint, whether
// each endpoint has a p-bit of its own or each subset one shared, and the
// bits of each texel's one or two indices.
struct Mode {
  unsigned subsets, partitionBits, rotationBits, indexSelectionBits, colourBits, alphaBits;
  bool endpointPBits, sharedPBits;
  unsigned indexBits, secondIndexBits;
};

const Mode MODES[8] = {
    {3, 4, 0, 0, 4, 0, true, false, 3, 0},  {2, 6, 0, 0, 6, 0, false, true, 3, 0},
    {3, 6, 0, 0, 5, 0, false, false, 2, 0}, {2, 6, 0, 0, 7, 0, true, false, 2, 0},
    {1, 0, 2, 1, 5, 6, false, false, 2, 3}, {1, 0, 2, 0, 7, 8, false, false, 2, 2},
    {1, 0, 0, 0, 7, 7, true, false, 4, 0},  {2, 6, 0, 0, 5, 5, true, false, 2, 0},
};

// The weights of the second endpoint, in 64ths, for 2-, 3- and 4-bit indices.
const unsigned WEIGHTS2[4] = {0, 21, 43, 64};
const unsigned WEIGHTS3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
const unsigned WEIGHTS4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};

// Which subset each texel of a block belongs to in each of the 64
// two-subset partitions: bit i set where texel i (in rows from the top,
// each from the left) is in subset 1.
const std::uint16_t TWO_SUBSETS[64] = {
    0xCCCC, 0x8888, 0xEEEE, 0xECC8, 0xC880, 0xFEEC, 0xFEC8, 0xEC80,
    0xC800, 0xFFEC, 0xFE80, 0xE800, 0xFFE8, 0xFF00, 0xFFF0, 0xF000,
    0xF710, 0x008E, 0x7100, 0x08CE, 0x008C, 0x7310, 0x3100, 0x8CCE,
    0x088C, 0x3110, 0x6666, 0x366C, 0x17E8, 0x0FF0, 0x718E, 0x399C,
    0xAAAA, 0xF0F0, 0x5A5A, 0x33CC, 0x3C3C, 0x55AA, 0x9696, 0xA55A,
    0x73CE, 0x13C8, 0x324C, 0x3BDC, 0x6996, 0xC33C, 0x9966, 0x0660,
    0x0272, 0x04E4, 0x4E40, 0x2720, 0xC936, 0x936C, 0x39C6, 0x639C,
    0x9336, 0x9CC6, 0x817E, 0xE718, 0xCCF0, 0x0FCC, 0x7744, 0xEE22,
};

// The subset of each texel in each of the 64 three-subset partitions.
const std::uint8_t THREE_SUBSETS[64][16] = {
    {0, 0, 1, 1, 0, 0, 1, 1, 0, 2, 2, 1, 2, 2, 2, 2},
    {0, 0, 0, 1, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2, 2, 1},
    {0, 0, 0, 0, 2, 0, 0, 1, 2, 2, 1, 1, 2, 2, 1, 1},
    {0, 2, 2, 2, 0, 0, 2, 2, 0, 0, 1, 1, 0, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2},
    {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 2, 2, 0, 0, 2, 2},
    {0, 0, 2, 2, 0, 0, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2},
    {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2},
    {0, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2},
    {0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2},
    {0, 1, 2, 2, 0, 1, 2, 2, 0, 1, 2, 2, 0, 1, 2, 2},
    {0, 0, 1, 1, 0, 1, 1, 2, 1, 1, 2, 2, 1, 2, 2, 2},
    {0, 0, 1, 1, 2, 0, 0, 1, 2, 2, 0, 0, 2, 2, 2, 0},
    {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 2, 1, 1, 2, 2},
    {0, 1, 1, 1, 0, 0, 1, 1, 2, 0, 0, 1, 2, 2, 0, 0},
    {0, 0, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2},
    {0, 0, 2, 2, 0, 0, 2, 2, 0, 0, 2, 2, 1, 1, 1, 1},
    {0, 1, 1, 1, 0, 1, 1, 1, 0, 2, 2, 2, 0, 2, 2, 2},
    {0, 0, 0, 1, 0, 0, 0, 1, 2, 2, 2, 1, 2, 2, 2, 1},
    {0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 2, 2, 0, 1, 2, 2},
    {0, 0, 0, 0, 1, 1, 0, 0, 2, 2, 1, 0, 2, 2, 1, 0},
    {0, 1, 2, 2, 0, 1, 2, 2, 0, 0, 1, 1, 0, 0, 0, 0},
    {0, 0, 1, 2, 0, 0, 1, 2, 1, 1, 2, 2, 2, 2, 2, 2},
    {0, 1, 1, 0, 1, 2, 2, 1, 1, 2, 2, 1, 0, 1, 1, 0},
    {0, 0, 0, 0, 0, 1, 1, 0, 1, 2, 2, 1, 1, 2, 2, 1},
    {0, 0, 2, 2, 1, 1, 0, 2, 1, 1, 0, 2, 0, 0, 2, 2},
    {0, 1, 1, 0, 0, 1, 1, 0, 2, 0, 0, 2, 2, 2, 2, 2},
    {0, 0, 1, 1, 0, 1, 2, 2, 0, 1, 2, 2, 0, 0, 1, 1},
    {0, 0, 0, 0, 2, 0, 0, 0, 2, 2, 1, 1, 2, 2, 2, 1},
    {0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 2, 2, 1, 2, 2, 2},
    {0, 2, 2, 2, 0, 0, 2, 2, 0, 0, 1, 2, 0, 0, 1, 1},
    {0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 2, 2, 0, 2, 2, 2},
    {0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0},
    {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0},
    {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0},
    {0, 1, 2, 0, 2, 0, 1, 2, 1, 2, 0, 1, 0, 1, 2, 0},
    {0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2, 0, 0, 1, 1},
    {0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0, 1, 1},
    {0, 1, 0, 1, 0, 1, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2, 1},
    {0, 0, 2, 2, 1, 1, 2, 2, 0, 0, 2, 2, 1, 1, 2, 2},
    {0, 0, 2, 2, 0, 0, 1, 1, 0, 0, 2, 2, 0, 0, 1, 1},
    {0, 2, 2, 0, 1, 2, 2, 1, 0, 2, 2, 0, 1, 2, 2, 1},
    {0, 1, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 0, 1, 0, 1},
    {0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1},
    {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 2, 2, 2, 2},
    {0, 2, 2, 2, 0, 1, 1, 1, 0, 2, 2, 2, 0, 1, 1, 1},
    {0, 0, 0, 2, 1, 1, 1, 2, 0, 0, 0, 2, 1, 1, 1, 2},
    {0, 0, 0, 0, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2},
    {0, 2, 2, 2, 0, 1, 1, 1, 0, 1, 1, 1, 0, 2, 2, 2},
    {0, 0, 0, 2, 1, 1, 1, 2, 1, 1, 1, 2, 0, 0, 0, 2},
    {0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 2, 2, 2, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 2, 2, 1, 1, 2},
    {0, 1, 1, 0, 0, 1, 1, 0, 2, 2, 2, 2, 2, 2, 2, 2},
    {0, 0, 2, 2, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 2, 2},
    {0, 0, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 0, 0, 2, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 2},
    {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1},
    {0, 2, 2, 2, 1, 2, 2, 2, 0, 2, 2, 2, 1, 2, 2, 2},
    {0, 1, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {0, 1, 1, 1, 2, 0, 1, 1, 2, 2, 0, 1, 2, 2, 2, 0},
};

// The anchor texel of subset 1 of each two-subset partition (subset 0's is
// texel 0): its index is stored one bit short, its top bit 0.
const std::uint8_t TWO_SUBSET_ANCHORS[64] = {
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
    15, 2, 8, 2, 2, 8, 8, 15, 2, 8, 2, 2, 8, 8, 2, 2,
    15, 15, 6, 8, 2, 8, 15, 15, 2, 8, 2, 2, 2, 15, 15, 6,
    6, 2, 6, 8, 15, 15, 2, 2, 15, 15, 15, 15, 15, 2, 2, 15,
};

// The anchor texels of subsets 1 and 2 of each three-subset partition.
const std::uint8_t THREE_SUBSET_ANCHORS[2][64] = {
    {
    3, 3, 15, 15, 8, 3, 15, 15, 8, 8, 6, 6, 6, 5, 3, 3,
    3, 3, 8, 15, 3, 3, 6, 10, 5, 8, 8, 6, 8, 5, 15, 15,
    8, 15, 3, 5, 6, 10, 8, 15, 15, 3, 15, 5, 15, 15, 15, 15,
    3, 15, 5, 5, 5, 8, 5, 10, 5, 10, 8, 13, 15, 12, 3, 3,
    },
    {
    15, 8, 8, 3, 15, 15, 3, 8, 15, 15, 15, 15, 15, 15, 15, 8,
    15, 8, 15, 3, 15, 8, 15, 8, 3, 15, 6, 10, 15, 15, 10, 8,
    15, 3, 15, 10, 10, 8, 9, 10, 6, 15, 8, 15, 3, 6, 6, 8,
    15, 3, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 3, 15, 15, 8,
    },
};

// Reads a block's fields in order from its lowest bit.
class BitReader {
 public:
  explicit BitReader(const unsigned char* block) { std::memcpy(bytes_, block, 16); }
  unsigned read(unsigned bits) {
    unsigned value = 0;
    for (unsigned i = 0; i < bits; ++i, ++at_) value |= unsigned(bytes_[at_ / 8] >> (at_ % 8) & 1) << i;
    return value;
  }

 private:
  unsigned char bytes_[16];
  unsigned at_ = 0;
};

unsigned subsetOf(const Mode& mode, unsigned partition, unsigned texel) {
  if (mode.subsets == 2) return TWO_SUBSETS[partition] >> texel & 1;
  if (mode.subsets == 3) return THREE_SUBSETS[partition][texel];
  return 0;
}

bool isAnchor(const Mode& mode, unsigned partition, unsigned texel) {
  if (texel == 0) return true;
  if (mode.subsets == 2) return texel == TWO_SUBSET_ANCHORS[partition];
  if (mode.subsets == 3) {
    return texel == THREE_SUBSET_ANCHORS[0][partition] || texel == THREE_SUBSET_ANCHORS[1][partition];
  }
  return false;
}

// An endpoint of `bits` bits widened to 8 by repeating its top bits.
unsigned char widened(unsigned value, unsigned bits) {
  return static_cast<unsigned char>(value << (8 - bits) | value >> (2 * bits - 8));
}

unsigned weightOf(unsigned index, unsigned bits) {
  return bits == 2 ? WEIGHTS2[index] : bits == 3 ? WEIGHTS3[index] : WEIGHTS4[index];
}

unsigned char interpolated(unsigned first, unsigned second, unsigned weight) {
  return static_cast<unsigned char>(((64 - weight) * first + weight * second + 32) >> 6);
}

}  // namespace

void decodeBc7Block(const unsigned char* block, unsigned char* rgba) {
  unsigned modeNumber = 0;
  while (modeNumber < 8 && (block[0] >> modeNumber & 1) == 0) ++modeNumber;
  if (modeNumber == 8) {
    std::memset(rgba, 0, 64);
    return;
  }
  const Mode& mode = MODES[modeNumber];
  BitReader bits(block);
  bits.read(modeNumber + 1);
  const unsigned partition = bits.read(mode.partitionBits);
  const unsigned rotation = bits.read(mode.rotationBits);
  const unsigned indexSelection = bits.read(mode.indexSelectionBits);

  // Endpoints [subset][0 or 1][channel], each channel's in turn.
  unsigned endpoints[3][2][4] = {};
  for (unsigned channel = 0; channel < 4; ++channel) {
    const unsigned width = channel < 3 ? mode.colourBits : mode.alphaBits;
    for (unsigned subset = 0; subset < mode.subsets; ++subset) {
      for (unsigned end = 0; end < 2; ++end) endpoints[subset][end][channel] = bits.read(width);
    }
  }
  // P-bits add a lowest bit to every channel of an endpoint.
  unsigned colourWidth = mode.colourBits, alphaWidth = mode.alphaBits;
  if (mode.endpointPBits || mode.sharedPBits) {
    for (unsigned subset = 0; subset < mode.subsets; ++subset) {
      const unsigned shared = mode.sharedPBits ? bits.read(1) : 0;
      for (unsigned end = 0; end < 2; ++end) {
        const unsigned p = mode.sharedPBits ? shared : bits.read(1);
        for (unsigned channel = 0; channel < 4; ++channel) {
          endpoints[subset][end][channel] = endpoints[subset][end][channel] << 1 | p;
        }
      }
    }
    ++colourWidth;
    if (alphaWidth > 0) ++alphaWidth;
  }
  unsigned char widenedEnds[3][2][4];
  for (unsigned subset = 0; subset < mode.subsets; ++subset) {
    for (unsigned end = 0; end < 2; ++end) {
      for (unsigned channel = 0; channel < 4; ++channel) {
        const unsigned width = channel < 3 ? colourWidth : alphaWidth;
        widenedEnds[subset][end][channel] =
            width == 0 ? 255 : widened(endpoints[subset][end][channel], width);
      }
    }
  }

  // Each texel's index, an anchor's one bit short; then modes 4 and 5's second set.
  unsigned indices[16], secondIndices[16] = {};
  for (unsigned texel = 0; texel < 16; ++texel) {
    indices[texel] = bits.read(mode.indexBits - (isAnchor(mode, partition, texel) ? 1 : 0));
  }
  if (mode.secondIndexBits > 0) {
    for (unsigned texel = 0; texel < 16; ++texel) {
      secondIndices[texel] = bits.read(mode.secondIndexBits - (texel == 0 ? 1 : 0));
    }
  }

  for (unsigned texel = 0; texel < 16; ++texel) {
    const unsigned subset = subsetOf(mode, partition, texel);
    const unsigned char* first = widenedEnds[subset][0];
    const unsigned char* second = widenedEnds[subset][1];
    unsigned colourIndex = indices[texel], colourIndexBits = mode.indexBits;
    unsigned alphaIndex = indices[texel], alphaIndexBits = mode.indexBits;
    if (mode.secondIndexBits > 0) {
      // The index selection bit gives colour the second set and alpha the first.
      if (indexSelection == 0) {
        alphaIndex = secondIndices[texel];
        alphaIndexBits = mode.secondIndexBits;
      } else {
        colourIndex = secondIndices[texel];
        colourIndexBits = mode.secondIndexBits;
      }
    }
    unsigned char* out = rgba + 4 * texel;
    for (unsigned channel = 0; channel < 3; ++channel) {
      out[channel] = interpolated(first[channel], second[channel], weightOf(colourIndex, colourIndexBits));
    }
    out[3] = interpolated(first[3], second[3], weightOf(alphaIndex, alphaIndexBits));
    // Rotation 1, 2, 3 swaps alpha with red, green, blue.
    if (rotation > 0) {
      const unsigned char swapped = out[rotation - 1];
      out[rotation - 1] = out[3];
      out[3] = swapped;
    }
  }
}
