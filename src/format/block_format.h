// The block formats of DDS files, each fact of them once: FourCC, DXGI codes, the bytes of a block and the blocks across a side.
#ifndef VSC2DDS_FORMAT_BLOCK_FORMAT_H_
#define VSC2DDS_FORMAT_BLOCK_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "format/dds_format.h"

// The block formats a file may hold: the three the tool writes, BC4 (one
// channel, ATI1) and BC5 (two, ATI2), the usual height and normal maps, and
// BC7, which current tools write for colour, and BC6H, unsigned and signed
// half floats of linear light (the last three in DX10 files alone).
enum class BlockFormat { Dxt1, Dxt3, Dxt5, Bc4, Bc5, Bc7, Bc6hUnsigned, Bc6hSigned };

// The block formats the tool writes, as the compression question chooses them.
enum class DxtFormat { Dxt1, Dxt3, Dxt5 };

// The blocks a file stored for the top level of each face, in `format`:
// where the format the texture is encoded in can hold their texels as they
// are, the encoder keeps them.
struct StoredBlocks {
  BlockFormat format = BlockFormat::Dxt1;
  std::vector<std::vector<unsigned char>> faces;
};

// Returns the block format that holds `format`'s blocks.
BlockFormat blockFormatOf(DxtFormat format);

// Returns the bytes of one block of `format`: 8 for DXT1 and BC4, 16 for
// DXT3, DXT5 (alpha, then colour), BC5, BC6H and BC7.
std::size_t blockBytesOf(BlockFormat format);

// Returns true for the formats of DXT blocks (DXT1, DXT3, DXT5): the only
// stored blocks the tool's DXT output can keep, whole or their colour half.
inline bool isDxtFormat(BlockFormat format) {
  return format == BlockFormat::Dxt1 || format == BlockFormat::Dxt3 || format == BlockFormat::Dxt5;
}

// Returns the FourCC that names `format` in a legacy header: DXT1, DXT3,
// DXT5, ATI1 or ATI2.
std::uint32_t fourCCOf(BlockFormat format);

// Puts into `format` the block format a legacy header's FourCC `code` names
// (BC4U and BC5U as well as ATI1 and ATI2). Returns false for any other
// code: DXT2 and DXT4 hold colour premultiplied by alpha, which no texture
// the tool writes does, and signed BC4 and BC5 (BC4S, BC5S) have no decode.
bool blockFormatOfFourCC(std::uint32_t code, BlockFormat& format);

// Does the same for a DX10 header's DXGI format `code`: BC1 to BC3 and BC7,
// plain and sRGB (the same values, read as they are), BC4 and BC5
// unsigned, and BC6H unsigned and signed.
bool blockFormatOfDxgi(std::uint32_t code, BlockFormat& format);

// Returns the blocks across a side of `side` texels, a partial block
// counted whole.
inline unsigned blocksAcross(unsigned side) {
  return (side + dds::BLOCK_SIDE - 1) / dds::BLOCK_SIDE;
}

// Returns the bytes of a `width` x `height` level of `format`'s blocks.
inline std::uint64_t blockLevelBytes(unsigned width, unsigned height, BlockFormat format) {
  return std::uint64_t(blocksAcross(width)) * blocksAcross(height) * blockBytesOf(format);
}

// Returns the bytes a `width` x `height` level takes in `format`.
inline std::size_t dxtLevelSize(unsigned width, unsigned height, DxtFormat format) {
  return static_cast<std::size_t>(blockLevelBytes(width, height, blockFormatOf(format)));
}

#endif  // VSC2DDS_FORMAT_BLOCK_FORMAT_H_
