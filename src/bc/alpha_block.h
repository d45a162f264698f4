// DXT5's alpha half fitted by a search of the block's own alpha ranges in both of its modes.
#ifndef VSC2DDS_BC_ALPHA_BLOCK_H_
#define VSC2DDS_BC_ALPHA_BLOCK_H_

#include <cstdint>

// Returns the sum of squared differences between the alphas `alphas` of
// the texels set in `mask` (bit i for texel i) and the values the 8-byte
// alpha block `block` decodes to (decompressAlphaBlock).
std::uint32_t alphaBlockError(const unsigned char* block, const unsigned char alphas[16], int mask);

// Writes into `out` the 8-byte alpha block (DXT5's alpha half, a BC4 block)
// of the alphas `alphas` of the texels set in `mask`, the others free:
// stb_dxt's block (the eight values between the extremes) where it is
// exact, or within a step of each alpha (a squared error of 16 at most) of
// a block of more than six distinct alphas; else the least squared error
// (alphaBlockError) of it and of the pairs searched: every interval of the block's sorted distinct alphas as
// the endpoints, in the eight-value mode and in the six-value mode with its
// exact 0 and 255, then each endpoint of the best pair moved by up to 2,
// each texel on its nearest value; of equals, stb's, then the first found.
// One alpha throughout gives a block that decodes to it exactly.
void encodeAlphaBlock(const unsigned char alphas[16], int mask, unsigned char out[8]);

#endif  // VSC2DDS_BC_ALPHA_BLOCK_H_
