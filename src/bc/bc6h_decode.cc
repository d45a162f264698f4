// BC6H blocks decoded to half floats as Direct3D defines the format: every mode, unsigned and signed.
#include "bc/bc6h_decode.h"

#include <cstring>
#include <string>
#include <vector>

#include "bc/bptc_blocks.h"

namespace {

// Each mode: its code in the first 2 or 5 bits, its subsets, whether the
// endpoints after the first are deltas of it, the bits of the first, and
// the header's fields in the order Direct3D's format table lists them after the
// mode bits: w, x the endpoints of subset 0, y, z those of subset 1, each
// of r, g, b; [a:b] is bits a down to b stored from b up, [10:15] bits 15
// down to 10 stored from 15 (reversed), as that table writes them.
struct Mode {
  unsigned code, codeBits, subsets;
  bool transformed;
  unsigned endpointBits;
  unsigned deltaBits[3];
  const char* header;
};

const Mode MODES[14] = {
    {0x00, 2, 2, true, 10, {5, 5, 5},
     "gy[4], by[4], bz[4], rw[9:0], gw[9:0], bw[9:0], rx[4:0], gz[4], gy[3:0], gx[4:0], bz[0], "
     "gz[3:0], bx[4:0], bz[1], by[3:0], ry[4:0], bz[2], rz[4:0], bz[3]"},
    {0x01, 2, 2, true, 7, {6, 6, 6},
     "gy[5], gz[4], gz[5], rw[6:0], bz[0], bz[1], by[4], gw[6:0], by[5], bz[2], gy[4], bw[6:0], "
     "bz[3], bz[5], bz[4], rx[5:0], gy[3:0], gx[5:0], gz[3:0], bx[5:0], by[3:0], ry[5:0], rz[5:0]"},
    {0x02, 5, 2, true, 11, {5, 4, 4},
     "rw[9:0], gw[9:0], bw[9:0], rx[4:0], rw[10], gy[3:0], gx[3:0], gw[10], bz[0], gz[3:0], "
     "bx[3:0], bw[10], bz[1], by[3:0], ry[4:0], bz[2], rz[4:0], bz[3]"},
    {0x06, 5, 2, true, 11, {4, 5, 4},
     "rw[9:0], gw[9:0], bw[9:0], rx[3:0], rw[10], gz[4], gy[3:0], gx[4:0], gw[10], gz[3:0], "
     "bx[3:0], bw[10], bz[1], by[3:0], ry[3:0], bz[0], bz[2], rz[3:0], gy[4], bz[3]"},
    {0x0A, 5, 2, true, 11, {4, 4, 5},
     "rw[9:0], gw[9:0], bw[9:0], rx[3:0], rw[10], by[4], gy[3:0], gx[3:0], gw[10], bz[0], "
     "gz[3:0], bx[4:0], bw[10], by[3:0], ry[3:0], bz[1], bz[2], rz[3:0], bz[4], bz[3]"},
    {0x0E, 5, 2, true, 9, {5, 5, 5},
     "rw[8:0], by[4], gw[8:0], gy[4], bw[8:0], bz[4], rx[4:0], gz[4], gy[3:0], gx[4:0], bz[0], "
     "gz[3:0], bx[4:0], bz[1], by[3:0], ry[4:0], bz[2], rz[4:0], bz[3]"},
    {0x12, 5, 2, true, 8, {6, 5, 5},
     "rw[7:0], gz[4], by[4], gw[7:0], bz[2], gy[4], bw[7:0], bz[3], bz[4], rx[5:0], gy[3:0], "
     "gx[4:0], bz[0], gz[3:0], bx[4:0], bz[1], by[3:0], ry[5:0], rz[5:0]"},
    {0x16, 5, 2, true, 8, {5, 6, 5},
     "rw[7:0], bz[0], by[4], gw[7:0], gy[5], gy[4], bw[7:0], gz[5], bz[4], rx[4:0], gz[4], "
     "gy[3:0], gx[5:0], gz[3:0], bx[4:0], bz[1], by[3:0], ry[4:0], bz[2], rz[4:0], bz[3]"},
    {0x1A, 5, 2, true, 8, {5, 5, 6},
     "rw[7:0], bz[1], by[4], gw[7:0], by[5], gy[4], bw[7:0], bz[5], bz[4], rx[4:0], gz[4], "
     "gy[3:0], gx[4:0], bz[0], gz[3:0], bx[5:0], by[3:0], ry[4:0], bz[2], rz[4:0], bz[3]"},
    {0x1E, 5, 2, false, 6, {6, 6, 6},
     "rw[5:0], gz[4], bz[0], bz[1], by[4], gw[5:0], gy[5], by[5], bz[2], gy[4], bw[5:0], gz[5], "
     "bz[3], bz[5], bz[4], rx[5:0], gy[3:0], gx[5:0], gz[3:0], bx[5:0], by[3:0], ry[5:0], rz[5:0]"},
    {0x03, 5, 1, false, 10, {10, 10, 10},
     "rw[9:0], gw[9:0], bw[9:0], rx[9:0], gx[9:0], bx[9:0]"},
    {0x07, 5, 1, true, 11, {9, 9, 9},
     "rw[9:0], gw[9:0], bw[9:0], rx[8:0], rw[10], gx[8:0], gw[10], bx[8:0], bw[10]"},
    {0x0B, 5, 1, true, 12, {8, 8, 8},
     "rw[9:0], gw[9:0], bw[9:0], rx[7:0], rw[10:11], gx[7:0], gw[10:11], bx[7:0], bw[10:11]"},
    {0x0F, 5, 1, true, 16, {4, 4, 4},
     "rw[9:0], gw[9:0], bw[9:0], rx[3:0], rw[10:15], gx[3:0], gw[10:15], bx[3:0], bw[10:15]"},
};

// One bit of the header: the endpoint value it belongs to (endpoint * 3 +
// channel) and the bit of it.
struct HeaderBit {
  unsigned value, bit;
};

// The header of `mode` as the bits it reads in order, from its text.
std::vector<HeaderBit> headerBitsOf(const Mode& mode) {
  std::vector<HeaderBit> bits;
  const std::string text = mode.header;
  for (std::size_t at = 0; at < text.size();) {
    const unsigned channel = static_cast<unsigned>(std::string("rgb").find(text[at]));
    const unsigned endpoint = static_cast<unsigned>(std::string("wxyz").find(text[at + 1]));
    const std::size_t close = text.find(']', at);
    const std::string range = text.substr(at + 3, close - at - 3);
    const std::size_t colon = range.find(':');
    const int first = std::stoi(range), last = colon == std::string::npos ? first : std::stoi(range.substr(colon + 1));
    // Stored from the range's second bound to its first: upwards for
    // [9:0], downwards for the reversed [10:15].
    const int step = first > last ? 1 : -1;
    for (int b = last;; b += step) {
      bits.push_back({endpoint * 3 + channel, static_cast<unsigned>(b)});
      if (b == first) break;
    }
    at = close + 1;
    while (at < text.size() && (text[at] == ',' || text[at] == ' ')) ++at;
  }
  return bits;
}

const std::vector<HeaderBit>& headerOf(unsigned modeIndex) {
  static const std::vector<std::vector<HeaderBit>> HEADERS = [] {
    std::vector<std::vector<HeaderBit>> headers;
    for (const Mode& mode : MODES) headers.push_back(headerBitsOf(mode));
    return headers;
  }();
  return HEADERS[modeIndex];
}

int signExtended(int value, unsigned bits) {
  const int sign = 1 << (bits - 1);
  return (value & (sign - 1)) - (value & sign);
}

// An endpoint of `bits` bits widened to the 16 bits interpolation works in.
int unquantized(int value, unsigned bits, bool signedValues) {
  if (!signedValues) {
    if (bits >= 15) return value;
    if (value == 0) return 0;
    if (value == (1 << bits) - 1) return 0xFFFF;
    return ((value << 16) + 0x8000) >> bits;
  }
  if (bits >= 16) return value;
  const bool negative = value < 0;
  const int magnitude = negative ? -value : value;
  int widened = 0;
  if (magnitude == 0) {
    widened = 0;
  } else if (magnitude >= (1 << (bits - 1)) - 1) {
    widened = 0x7FFF;
  } else {
    widened = ((magnitude << 15) + 0x4000) >> (bits - 1);
  }
  return negative ? -widened : widened;
}

// An interpolated value as a half float's bits: scaled by 31/64 (unsigned)
// or 31/32 (signed), the sign in the top bit.
std::uint16_t halfOf(int value, bool signedValues) {
  if (!signedValues) return static_cast<std::uint16_t>((value * 31) >> 6);
  if (value < 0) return static_cast<std::uint16_t>(0x8000 | (((-value) * 31) >> 5));
  return static_cast<std::uint16_t>((value * 31) >> 5);
}

}  // namespace

void decodeBc6hBlock(const unsigned char* block, bool signedValues, std::uint16_t* rgb) {
  BlockBits bits(block);
  unsigned code = bits.read(2);
  unsigned modeIndex = 0;
  if (code > 1) code |= bits.read(3) << 2;
  while (modeIndex < 14 && !(MODES[modeIndex].code == code &&
                             (MODES[modeIndex].codeBits == 2) == (code < 2))) {
    ++modeIndex;
  }
  if (modeIndex == 14) {  // a reserved mode
    std::memset(rgb, 0, 48 * sizeof *rgb);
    return;
  }
  const Mode& mode = MODES[modeIndex];
  int values[12] = {};  // endpoint * 3 + channel
  for (const HeaderBit& bit : headerOf(modeIndex)) values[bit.value] |= int(bits.read(1)) << bit.bit;
  const unsigned partition = mode.subsets == 2 ? bits.read(5) : 0;
  const unsigned endpoints = 2 * mode.subsets;

  // Sign-extend, undo the deltas, widen.
  for (unsigned channel = 0; channel < 3; ++channel) {
    int& first = values[channel];
    if (signedValues) first = signExtended(first, mode.endpointBits);
    for (unsigned endpoint = 1; endpoint < endpoints; ++endpoint) {
      int& value = values[endpoint * 3 + channel];
      if (mode.transformed) {
        value = signExtended(value, mode.deltaBits[channel]);
        value = (first + value) & ((1 << mode.endpointBits) - 1);
        if (signedValues) value = signExtended(value, mode.endpointBits);
      } else if (signedValues) {
        value = signExtended(value, mode.endpointBits);
      }
    }
  }
  for (unsigned i = 0; i < endpoints * 3; ++i) values[i] = unquantized(values[i], mode.endpointBits, signedValues);

  const unsigned indexBits = mode.subsets == 2 ? 3 : 4;
  for (unsigned texel = 0; texel < 16; ++texel) {
    const unsigned subset = mode.subsets == 2 ? twoSubsetOf(partition, texel) : 0;
    const bool anchor = texel == 0 || (mode.subsets == 2 && texel == twoSubsetAnchor(partition));
    const unsigned index = bits.read(indexBits - (anchor ? 1 : 0));
    const unsigned weight = indexWeight(index, indexBits);
    for (unsigned channel = 0; channel < 3; ++channel) {
      const int first = values[subset * 6 + channel], second = values[subset * 6 + 3 + channel];
      const int interpolated = ((64 - int(weight)) * first + int(weight) * second + 32) >> 6;
      rgb[texel * 3 + channel] = halfOf(interpolated, signedValues);
    }
  }
}
