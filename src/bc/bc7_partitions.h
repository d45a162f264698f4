// The partitions BC7 and BC6H blocks share: which subset each texel belongs to, and each subset's anchor texel.
#ifndef VSC2DDS_BC_BC7_PARTITIONS_H_
#define VSC2DDS_BC_BC7_PARTITIONS_H_

#include <cstdint>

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

#endif  // VSC2DDS_BC_BC7_PARTITIONS_H_
