// BC7 blocks decoded to texels as Direct3D defines the format: every mode, partition, rotation and index set.
#include "bc/bc7_decode.h"

#include <cstdint>
#include <cstring>

#include "bc/bptc_blocks.h"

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

unsigned subsetOf(const Mode& mode, unsigned partition, unsigned texel) {
  if (mode.subsets == 2) return twoSubsetOf(partition, texel);
  if (mode.subsets == 3) return threeSubsetOf(partition, texel);
  return 0;
}

bool isAnchor(const Mode& mode, unsigned partition, unsigned texel) {
  if (texel == 0) return true;
  if (mode.subsets == 2) return texel == twoSubsetAnchor(partition);
  if (mode.subsets == 3) {
    return texel == threeSubsetAnchor(partition, 1) || texel == threeSubsetAnchor(partition, 2);
  }
  return false;
}

// An endpoint of `bits` bits widened to 8 by repeating its top bits.
unsigned char widened(unsigned value, unsigned bits) {
  return static_cast<unsigned char>(value << (8 - bits) | value >> (2 * bits - 8));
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
  BlockBits bits(block);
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
      out[channel] = interpolated(first[channel], second[channel], indexWeight(colourIndex, colourIndexBits));
    }
    out[3] = interpolated(first[3], second[3], indexWeight(alphaIndex, alphaIndexBits));
    // Rotation 1, 2, 3 swaps alpha with red, green, blue.
    if (rotation > 0) {
      const unsigned char swapped = out[rotation - 1];
      out[rotation - 1] = out[3];
      out[3] = swapped;
    }
  }
}
