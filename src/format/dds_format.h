// The DDS file format's fields, flags and sizes, as the writer sets them and the layout reader reads them.
#ifndef VSC2DDS_FORMAT_DDS_FORMAT_H_
#define VSC2DDS_FORMAT_DDS_FORMAT_H_

#include <cstddef>
#include <cstdint>

namespace dds {

// Field offsets from the start of the file, whose first 4 bytes are "DDS ".
const std::size_t FILE_HEADER_SIZE = 128;  // the magic and the 124-byte header
const std::size_t MAGIC_AT = 0;
const std::size_t SIZE_AT = 4;
const std::size_t FLAGS_AT = 8;
const std::size_t HEIGHT_AT = 12;
const std::size_t WIDTH_AT = 16;
const std::size_t PITCH_AT = 20;  // pitch, or linear size of the top level
const std::size_t DEPTH_AT = 24;
const std::size_t MIPMAP_COUNT_AT = 28;
const std::size_t PIXEL_FORMAT_SIZE_AT = 76;
const std::size_t PIXEL_FORMAT_FLAGS_AT = 80;
const std::size_t FOURCC_AT = 84;
const std::size_t BIT_COUNT_AT = 88;
const std::size_t RED_MASK_AT = 92;
const std::size_t GREEN_MASK_AT = 96;
const std::size_t BLUE_MASK_AT = 100;
const std::size_t ALPHA_MASK_AT = 104;
const std::size_t CAPS_AT = 108;
const std::size_t CAPS2_AT = 112;

// The DX10 header that follows the legacy one where the FourCC is "DX10".
const std::size_t DX10_HEADER_SIZE = 20;
const std::size_t DXGI_FORMAT_AT = 128;
const std::size_t RESOURCE_DIMENSION_AT = 132;
const std::size_t MISC_FLAG_AT = 136;
const std::size_t ARRAY_SIZE_AT = 140;  // of a cube map: the number of cubes

const std::uint32_t HEADER_SIZE = 124;  // what the size field holds
const std::uint32_t PIXEL_FORMAT_SIZE = 32;

const std::uint32_t DDSD_CAPS = 0x1;
const std::uint32_t DDSD_HEIGHT = 0x2;
const std::uint32_t DDSD_WIDTH = 0x4;
const std::uint32_t DDSD_PITCH = 0x8;
const std::uint32_t DDSD_PIXELFORMAT = 0x1000;
const std::uint32_t DDSD_MIPMAPCOUNT = 0x20000;
const std::uint32_t DDSD_LINEARSIZE = 0x80000;
const std::uint32_t DDSD_DEPTH = 0x800000;
// The header flags of the files the tool writes, as DevIL sets them: a
// mipmap count and a linear size whether or not the file holds mipmaps.
const std::uint32_t DDSD_WRITTEN_FLAGS = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH |
                                         DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT | DDSD_LINEARSIZE;
const std::uint32_t DDPF_ALPHAPIXELS = 0x1;
const std::uint32_t DDPF_ALPHA = 0x2;
const std::uint32_t DDPF_FOURCC = 0x4;
const std::uint32_t DDPF_RGB = 0x40;
const std::uint32_t DDPF_LUMINANCE = 0x20000;
const std::uint32_t DDSCAPS_COMPLEX = 0x8;
const std::uint32_t DDSCAPS_TEXTURE = 0x1000;
const std::uint32_t DDSCAPS_MIPMAP = 0x400000;
const std::uint32_t DDSCAPS2_CUBEMAP = 0x200;
const std::uint32_t DDSCAPS2_ALL_FACES = 0xFC00;  // +X, -X, +Y, -Y, +Z, -Z
const std::uint32_t DDSCAPS2_VOLUME = 0x200000;

const std::uint32_t DIMENSION_TEXTURE1D = 2;
const std::uint32_t DIMENSION_TEXTURE2D = 3;
const std::uint32_t RESOURCE_MISC_TEXTURECUBE = 0x4;

// The DXGI formats the tool decodes.
const std::uint32_t DXGI_R32G32B32A32_FLOAT = 2;
const std::uint32_t DXGI_R16G16B16A16_FLOAT = 10;
const std::uint32_t DXGI_R16G16B16A16_UNORM = 11;
const std::uint32_t DXGI_R10G10B10A2_UNORM = 24;
const std::uint32_t DXGI_R11G11B10_FLOAT = 26;
const std::uint32_t DXGI_A8_UNORM = 65;
const std::uint32_t DXGI_R9G9B9E5_SHAREDEXP = 67;
const std::uint32_t DXGI_B5G6R5_UNORM = 85;
const std::uint32_t DXGI_B5G5R5A1_UNORM = 86;
const std::uint32_t DXGI_B4G4R4A4_UNORM = 115;
const std::uint32_t DXGI_R8G8B8A8_UNORM = 28;
const std::uint32_t DXGI_R8G8B8A8_UNORM_SRGB = 29;
const std::uint32_t DXGI_R8G8_UNORM = 49;
const std::uint32_t DXGI_R8_UNORM = 61;
const std::uint32_t DXGI_BC1_UNORM = 71;
const std::uint32_t DXGI_BC1_UNORM_SRGB = 72;
const std::uint32_t DXGI_BC2_UNORM = 74;
const std::uint32_t DXGI_BC2_UNORM_SRGB = 75;
const std::uint32_t DXGI_BC3_UNORM = 77;
const std::uint32_t DXGI_BC3_UNORM_SRGB = 78;
const std::uint32_t DXGI_BC4_UNORM = 80;
const std::uint32_t DXGI_BC5_UNORM = 83;
const std::uint32_t DXGI_BC6H_UF16 = 95;
const std::uint32_t DXGI_BC6H_SF16 = 96;
const std::uint32_t DXGI_BC7_UNORM = 98;
const std::uint32_t DXGI_BC7_UNORM_SRGB = 99;
const std::uint32_t DXGI_B8G8R8A8_UNORM = 87;
const std::uint32_t DXGI_B8G8R8X8_UNORM = 88;
const std::uint32_t DXGI_B8G8R8A8_UNORM_SRGB = 91;
const std::uint32_t DXGI_B8G8R8X8_UNORM_SRGB = 93;

// Legacy Direct3D 9 formats that stand in the FourCC field as numbers.
const std::uint32_t D3DFMT_A16B16G16R16 = 36;
const std::uint32_t D3DFMT_A16B16G16R16F = 113;
const std::uint32_t D3DFMT_A32B32G32R32F = 116;

// A cube map's faces, stored in the order +X, -X, +Y, -Y, +Z, -Z.
const std::size_t CUBE_FACES = 6;

// The side of the next level down: half the side above, rounded down, or 1.
inline unsigned nextLevelSide(unsigned side) { return side > 1 ? side / 2 : 1; }

// Block formats store squares of BLOCK_SIDE x BLOCK_SIDE texels
// (format/block_format.h).
const unsigned BLOCK_SIDE = 4;

// Returns the number of levels of a full chain from `width` x `height`
// down to 1x1, the top level included.
inline unsigned fullChainLength(unsigned width, unsigned height) {
  unsigned levels = 1;
  for (unsigned side = width > height ? width : height; side > 1; side = nextLevelSide(side)) {
    ++levels;
  }
  return levels;
}

// The little-endian value of a four-character code such as "DXT1".
inline std::uint32_t fourCC(const char code[5]) {
  return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8 |
         std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}

}  // namespace dds

#endif  // VSC2DDS_FORMAT_DDS_FORMAT_H_
