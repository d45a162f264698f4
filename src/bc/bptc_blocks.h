// What BC7 and BC6H blocks (together BPTC) share: the reader of their bits, which subset each texel belongs to, each subset's anchor texel, and the index weights.
#ifndef VSC2DDS_BC_BPTC_BLOCKS_H_
#define VSC2DDS_BC_BPTC_BLOCKS_H_

#include <cstdint>
#include <cstring>

// Reads a 16-byte block's fields in order from its lowest bit.
class BlockBits {
 public:
  explicit BlockBits(const unsigned char* block) { std::memcpy(bytes_, block, 16); }
  // Returns the next `bits` bits (at most 32), the first read the lowest.
  unsigned read(unsigned bits) {
    unsigned value = 0;
    for (unsigned i = 0; i < bits; ++i, ++at_) value |= unsigned(bytes_[at_ / 8] >> (at_ % 8) & 1) << i;
    return value;
  }

 private:
  unsigned char bytes_[16];
  unsigned at_ = 0;
};

// Returns the subset (0 or 1) of texel `texel` (0 to 15, rows from the top)
// in two-subset partition `partition` (0 to 63; BC6H uses the first 32).
unsigned twoSubsetOf(unsigned partition, unsigned texel);

// Returns the subset (0 to 2) of texel `texel` in three-subset partition `partition`.
unsigned threeSubsetOf(unsigned partition, unsigned texel);

// Returns the anchor texel of subset 1 of two-subset partition
// `partition`: its index is stored one bit short (subset 0's is texel 0).
unsigned twoSubsetAnchor(unsigned partition);

// Returns the anchor texel of subset `subset` (1 or 2) of three-subset
// partition `partition`.
unsigned threeSubsetAnchor(unsigned partition, unsigned subset);

// The weights of an index's second endpoint, in 64ths, for indices of
// `bits` bits (2, 3 or 4).
unsigned indexWeight(unsigned index, unsigned bits);

#endif  // VSC2DDS_BC_BPTC_BLOCKS_H_
