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
// every interval of the block's sorted distinct alphas as the endpoints,
// in the eight-value mode and in the six-value mode with its exact 0 and
// 255, then each endpoint of the best pair moved by up to 2, each texel on
// its nearest value; the pair of least squared error wins (alphaBlockError),
// the first found of equals, or stb's block where it errs less still. One
// alpha throughout gives the block that decodes to it exactly.
void encodeAlphaBlock(const unsigned char alphas[16], int mask, unsigned char out[8]);

#endif  // VSC2DDS_BC_ALPHA_BLOCK_H_
