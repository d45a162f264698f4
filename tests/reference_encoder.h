// Test helper: the whole-chain encoder that the streaming one must match byte for byte.
#ifndef VSC2DDS_TESTS_REFERENCE_ENCODER_H_
#define VSC2DDS_TESTS_REFERENCE_ENCODER_H_

#include <vector>

#include "bc/dxt_blocks.h"
#include "image/rgba_image.h"

// Builds the whole chain of every face in memory (buildMipChain) and, where
// the texture is a cut-out at `format`, keeps each face's coverage below its
// top. Returns false when memory runs out; every face then holds its top
// level alone.
bool buildMipChains(std::vector<MipChain>& faces, DxtFormat format);

// Encodes a texture of one face, or of six faces as a cube map, as the bytes
// of a DDS file in `dds`: the header, then for each face its levels from the
// top, each compressed by compressDxtLevel (with `alphaTest` for a
// cut-out). Returns false when the faces do not hold one chain of sizes.
bool encodeDds(const std::vector<MipChain>& faces, DxtFormat format,
               std::vector<unsigned char>& dds, bool alphaTest = false);

#endif  // VSC2DDS_TESTS_REFERENCE_ENCODER_H_
