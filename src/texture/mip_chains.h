// The mipmap chains of a texture's faces, with the alpha-test coverage of cut-outs kept level by level.
#ifndef VSC2DDS_TEXTURE_MIP_CHAINS_H_
#define VSC2DDS_TEXTURE_MIP_CHAINS_H_

#include <vector>

#include "texture/dxt_blocks.h"
#include "texture/rgba_image.h"

// The alpha from which an alpha test shows a texel, and DXT1 keeps it opaque.
const unsigned char ALPHA_TEST_REFERENCE = 128;

// Returns the share of the texels of `level` whose alpha is at least
// ALPHA_TEST_REFERENCE.
double alphaCoverage(const RgbaImage& level);

// Returns true when a texture of `faces` (their top levels) is drawn with
// an alpha test at `format`: always at DXT1, whose alpha is one bit, and at
// DXT3 and DXT5 where every texel of every top level has alpha 0 or 255.
bool isCutOut(const std::vector<MipChain>& faces, DxtFormat format);

// Scales the alpha of every level of `chain` below the top, clamped to 255,
// so that as many of its texels reach ALPHA_TEST_REFERENCE as the top
// level's coverage gives its size, rounded. Where texels of one alpha
// stand at the threshold and only some of them may pass, they pass in
// the order of an ordered dither and the others end just below the
// reference. A level that already shows that many keeps its alpha.
void keepAlphaCoverage(MipChain& chain);

// Builds the chain of every face (buildMipChain) and, where the texture is
// a cut-out at `format`, keeps each face's coverage. Returns false when
// memory runs out; every face then holds its top level alone.
bool buildMipChains(std::vector<MipChain>& faces, DxtFormat format);

#endif  // VSC2DDS_TEXTURE_MIP_CHAINS_H_
