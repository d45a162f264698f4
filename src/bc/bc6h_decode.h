// BC6H blocks decoded to half floats as Direct3D defines the format: every mode, unsigned and signed.
#ifndef VSC2DDS_BC_BC6H_DECODE_H_
#define VSC2DDS_BC_BC6H_DECODE_H_

#include <cstdint>

// Decodes the 16-byte BC6H block at `block` into its 16 texels' red, green
// and blue as IEEE half floats at `rgb` (48 values, rows from the top):
// the mode its first 2 or 5 bits name, endpoints (transformed ones as
// deltas of the first) widened from their bits, one or two subsets
// (BC7's first 32 two-subset partitions), indices weighted by BC7's
// tables; `signedValues` for BC6H_SF16. A reserved mode gives 0.
void decodeBc6hBlock(const unsigned char* block, bool signedValues, std::uint16_t* rgb);

#endif  // VSC2DDS_BC_BC6H_DECODE_H_
