// The DDS layout: header and pixel-format sizes, dimensions, levels, pitch or linear size, FourCC or masks and faces, against the file's length; the DDS check: a file whose layout reads whole (readDdsLayout).
#ifndef VSC2DDS_FORMAT_DDS_LAYOUT_H_
#define VSC2DDS_FORMAT_DDS_LAYOUT_H_

#include <cstddef>
#include <cstdint>

#include "format/block_format.h"
#include "format/masks.h"

// How uncompressed texels are stored: in channel masks of up to 32 bits,
// or in one of the wider and float forms, each channel in order R, G, B, A
// from the lowest bytes.
enum class DdsTexels {
  Masks,
  Rgba16,       // 16-bit unsigned channels
  Rgba16Float,  // half floats
  Rgba32Float,
  Rg11B10Float,  // unsigned floats of 11, 11 and 10 bits
  Rgb9E5,        // three 9-bit mantissas and a shared 5-bit exponent
};

// What a well-formed DDS file holds: `faces` (1, or 6 for a cube map), each
// a chain of `levels` taking `chainBytes`, the first face at `dataAt` right
// after the headers and each next one right after the chain before it; the
// top level takes `topBytes` of a chain.
struct DdsLayout {
  std::uint64_t dataAt = 0;  // 128, or 148 after a DX10 header
  unsigned width = 0;   // of the top level
  unsigned height = 0;
  std::uint64_t faces = 1;
  std::uint64_t levels = 1;
  std::uint64_t topBytes = 0;
  std::uint64_t chainBytes = 0;
  bool blocks = false;  // the levels are of `blockFormat`'s blocks
  BlockFormat blockFormat = BlockFormat::Dxt1;
  std::uint64_t texelBytes = 0;  // of an uncompressed format (1 to 16), 0 for blocks
  std::uint64_t rowBytes = 0;    // of an uncompressed top level: from one row to the next
  DdsTexels texels = DdsTexels::Masks;  // of an uncompressed format
  TexelMasks masks;              // of an uncompressed format of masks
  // Two channels of a normal map (DXGI R8G8): blue is rebuilt from them.
  bool normalXY = false;
};

// Reads the layout of the `size` bytes at `bytes`. Returns false where they
// are not a well-formed DDS file: a header field or count the format does
// not allow, a side above MAX_TEXTURE_SIDE, more levels than a full chain,
// a pitch or linear size the storage contradicts, a volume, a format
// without a decode, a DX10 header of anything but one 2D texture or cube
// map, or faces that the bytes do not hold.
bool readDdsLayout(const unsigned char* bytes, std::size_t size, DdsLayout& layout);

// Returns true for a well-formed DDS file, with what its check read
// (checkImage applies it).
bool checkDds(const unsigned char* bytes, std::size_t size, DdsLayout& layout);

#endif  // VSC2DDS_FORMAT_DDS_LAYOUT_H_
