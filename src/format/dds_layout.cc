// The DDS layout: header and pixel-format sizes, dimensions, levels, pitch or linear size, FourCC or masks and faces, against the file's length; the DDS check: a file whose layout reads whole (readDdsLayout).
#include "format/dds_layout.h"

#include <algorithm>

#include "format/block_format.h"
#include "format/byte_view.h"
#include "format/dds_format.h"
#include "format/declared_bytes.h"
#include "format/texture_side.h"

namespace {

using namespace dds;

// How the texels of a level are stored: blocks of 4x4 texels, or texels of
// a whole number of bytes.
struct Storage {
  bool blocks = false;
  BlockFormat blockFormat = BlockFormat::Dxt1;  // of block formats
  std::uint64_t texelBytes = 0;  // 1 to 16 for uncompressed formats
  DdsTexels texels = DdsTexels::Masks;
  TexelMasks masks;              // of uncompressed formats of masks
  bool normalXY = false;
};

bool texelStorage(std::uint64_t bytes, const TexelMasks& masks, Storage& storage) {
  storage.texelBytes = bytes;
  storage.masks = masks;
  return true;
}

bool wideStorage(std::uint64_t bytes, DdsTexels texels, Storage& storage) {
  storage.texelBytes = bytes;
  storage.texels = texels;
  return true;
}

// The uncompressed layouts the tool decodes: RGB and luminance, each with
// or without alpha, and alpha alone (black, as graphics hardware samples
// it), in masks of one run of bits that do not overlap. Other pixel-format
// flags have no meaning that every reader agrees on.
bool uncompressedStorage(const ByteView& view, std::uint32_t flags, Storage& storage) {
  std::uint32_t bitCount = 0, red = 0, green = 0, blue = 0, alpha = 0;
  if (!view.le32(BIT_COUNT_AT, bitCount) || !view.le32(RED_MASK_AT, red) ||
      !view.le32(GREEN_MASK_AT, green) || !view.le32(BLUE_MASK_AT, blue) ||
      !view.le32(ALPHA_MASK_AT, alpha)) {
    return false;
  }
  if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return false;
  const bool withAlpha = (flags & DDPF_ALPHAPIXELS) != 0;
  const std::uint32_t kind = flags & ~DDPF_ALPHAPIXELS;
  if (kind == DDPF_RGB) {
    if (red == 0 || green == 0 || blue == 0) return false;
  } else if (kind == DDPF_LUMINANCE) {
    if (red == 0 || green != 0 || blue != 0) return false;
  } else if (flags == DDPF_ALPHA) {
    if (red != 0 || green != 0 || blue != 0 || alpha == 0) return false;
  } else {
    return false;
  }
  if (kind != DDPF_ALPHA && withAlpha != (alpha != 0)) return false;
  storage.masks = {red, green, blue, alpha};
  if (!masksAreSound(storage.masks, bitCount)) return false;
  storage.texelBytes = bitCount / 8;
  return true;
}

// The storage of a DXGI format: BC1 to BC5 (blockFormatOfDxgi), the 8-bit
// uncompressed ones, the packed ones of 16 and 32 bits, 16-bit unsigned
// channels and the float forms. The sRGB forms hold the same values as the
// others, read as they are. Signed, typeless and the other formats have no
// decode.
bool dxgiStorage(std::uint32_t format, Storage& storage) {
  storage.blocks = blockFormatOfDxgi(format, storage.blockFormat);
  if (storage.blocks) return true;
  switch (format) {
    case DXGI_R8G8B8A8_UNORM:
    case DXGI_R8G8B8A8_UNORM_SRGB:
      return texelStorage(4, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, storage);
    case DXGI_B8G8R8A8_UNORM:
    case DXGI_B8G8R8A8_UNORM_SRGB:
      return texelStorage(4, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, storage);
    case DXGI_B8G8R8X8_UNORM:
    case DXGI_B8G8R8X8_UNORM_SRGB:
      return texelStorage(4, {0xFF0000, 0xFF00, 0xFF, 0}, storage);
    // One channel, given as grey as BC4's is.
    case DXGI_R8_UNORM: return texelStorage(1, {0xFF, 0, 0, 0}, storage);
    case DXGI_R8G8_UNORM:
      // Two channels, read as BC5's are: a normal's X and Y.
      storage.normalXY = true;
      return texelStorage(2, {0xFF, 0xFF00, 0, 0}, storage);
    case DXGI_A8_UNORM: return texelStorage(1, {0, 0, 0, 0xFF}, storage);
    case DXGI_B5G6R5_UNORM: return texelStorage(2, {0xF800, 0x07E0, 0x001F, 0}, storage);
    case DXGI_B5G5R5A1_UNORM: return texelStorage(2, {0x7C00, 0x03E0, 0x001F, 0x8000}, storage);
    case DXGI_B4G4R4A4_UNORM: return texelStorage(2, {0x0F00, 0x00F0, 0x000F, 0xF000}, storage);
    case DXGI_R10G10B10A2_UNORM:
      return texelStorage(4, {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000}, storage);
    case DXGI_R16G16B16A16_UNORM: return wideStorage(8, DdsTexels::Rgba16, storage);
    case DXGI_R16G16B16A16_FLOAT: return wideStorage(8, DdsTexels::Rgba16Float, storage);
    case DXGI_R32G32B32A32_FLOAT: return wideStorage(16, DdsTexels::Rgba32Float, storage);
    case DXGI_R11G11B10_FLOAT: return wideStorage(4, DdsTexels::Rg11B10Float, storage);
    case DXGI_R9G9B9E5_SHAREDEXP: return wideStorage(4, DdsTexels::Rgb9E5, storage);
    default: return false;
  }
}

// The wider and float formats of Direct3D 9, named by number in the FourCC.
bool legacyWideStorage(std::uint32_t code, Storage& storage) {
  switch (code) {
    case D3DFMT_A16B16G16R16: return wideStorage(8, DdsTexels::Rgba16, storage);
    case D3DFMT_A16B16G16R16F: return wideStorage(8, DdsTexels::Rgba16Float, storage);
    case D3DFMT_A32B32G32R32F: return wideStorage(16, DdsTexels::Rgba32Float, storage);
    default: return false;
  }
}

std::uint64_t levelBytes(const Storage& storage, std::uint64_t width, std::uint64_t height) {
  if (storage.blocks) return blockLevelBytes(width, height, storage.blockFormat);
  return width * height * storage.texelBytes;
}

// The fields of the 124-byte header that decide the layout.
struct Header {
  std::uint32_t size = 0, flags = 0, height = 0, width = 0, pitch = 0, depth = 0,
                mipmapCount = 0, formatSize = 0, formatFlags = 0, fourCC = 0, caps2 = 0;
};

bool readHeader(const ByteView& view, Header& header) {
  return view.has(0, FILE_HEADER_SIZE) && view.le32(SIZE_AT, header.size) &&
         view.le32(FLAGS_AT, header.flags) && view.le32(HEIGHT_AT, header.height) &&
         view.le32(WIDTH_AT, header.width) && view.le32(PITCH_AT, header.pitch) &&
         view.le32(DEPTH_AT, header.depth) && view.le32(MIPMAP_COUNT_AT, header.mipmapCount) &&
         view.le32(PIXEL_FORMAT_SIZE_AT, header.formatSize) &&
         view.le32(PIXEL_FORMAT_FLAGS_AT, header.formatFlags) &&
         view.le32(FOURCC_AT, header.fourCC) && view.le32(CAPS2_AT, header.caps2) &&
         header.size == HEADER_SIZE && header.formatSize == PIXEL_FORMAT_SIZE &&
         sidesFit(header.width, header.height);
}

// Volume textures, which the tool does not write, are refused.
bool isVolume(const Header& header) {
  return (header.caps2 & DDSCAPS2_VOLUME) != 0 || (header.flags & DDSD_DEPTH) != 0 ||
         header.depth > 1;
}

// One face, or the six square faces of a cube map.
bool readFaces(const Header& header, std::uint64_t& faces) {
  if (isVolume(header)) return false;
  if ((header.caps2 & DDSCAPS2_CUBEMAP) == 0) {
    faces = 1;
    return true;
  }
  faces = CUBE_FACES;
  return (header.caps2 & DDSCAPS2_ALL_FACES) == DDSCAPS2_ALL_FACES &&
         header.width == header.height;
}

// The DX10 header: its format, and one 2D texture, one cube map of six
// square faces, which its own flag marks (the legacy faces are not read),
// or one 1D texture, a row of texels (its height 1). Arrays and 3D textures
// are refused.
bool readDx10(const ByteView& view, const Header& header, Storage& storage,
              std::uint64_t& faces) {
  std::uint32_t format = 0, dimension = 0, misc = 0, arraySize = 0;
  if (!view.has(0, FILE_HEADER_SIZE + DX10_HEADER_SIZE) ||
      !view.le32(DXGI_FORMAT_AT, format) || !view.le32(RESOURCE_DIMENSION_AT, dimension) ||
      !view.le32(MISC_FLAG_AT, misc) || !view.le32(ARRAY_SIZE_AT, arraySize)) {
    return false;
  }
  const bool row = dimension == DIMENSION_TEXTURE1D;
  if ((dimension != DIMENSION_TEXTURE2D && !row) || arraySize != 1 || isVolume(header)) return false;
  const bool cube = (misc & RESOURCE_MISC_TEXTURECUBE) != 0;
  if ((cube && (row || header.width != header.height)) || (row && header.height != 1)) return false;
  faces = cube ? CUBE_FACES : 1;
  return dxgiStorage(format, storage);
}

// The pitch or linear size field against the storage. A linear size (for
// block formats whenever the field is set) must be the top level's size.
// A pitch of uncompressed texels spaces the top level's rows; a padded one
// is read where the chain is the top level alone, as the pitch of the
// levels below is nowhere given. Returns the top level's row spacing of
// uncompressed texels in `rowBytes`.
bool pitchFits(const Header& header, const Storage& storage, std::uint64_t& rowBytes) {
  rowBytes = std::uint64_t(header.width) * storage.texelBytes;
  if (header.pitch == 0) return true;
  const bool sizeCounts = (header.flags & DDSD_LINEARSIZE) != 0 || storage.blocks;
  if (sizeCounts) {
    // A block format whose field is flagged as a row pitch alone has no
    // rows to space.
    return header.pitch == levelBytes(storage, header.width, header.height) &&
           !(storage.blocks && (header.flags & DDSD_PITCH) != 0 &&
             (header.flags & DDSD_LINEARSIZE) == 0);
  }
  if ((header.flags & DDSD_PITCH) == 0 || header.pitch == rowBytes) return true;
  if (header.pitch < rowBytes || std::max<std::uint32_t>(1, header.mipmapCount) > 1) return false;
  rowBytes = header.pitch;
  return true;
}

// The levels of one face and the bytes they take. The levels the header
// names count whether or not its flag is set, as DevIL counted them: they
// decide where a cube map's next face starts.
bool readChain(const Header& header, const Storage& storage, DdsLayout& layout) {
  layout.levels = std::max<std::uint32_t>(1, header.mipmapCount);
  if (layout.levels > fullChainLength(header.width, header.height)) return false;
  layout.topBytes = storage.blocks ? levelBytes(storage, header.width, header.height)
                                           : layout.rowBytes * header.height;
  layout.chainBytes = layout.topBytes;
  unsigned width = nextLevelSide(header.width), height = nextLevelSide(header.height);
  for (unsigned level = 1; level < layout.levels; ++level) {
    layout.chainBytes += levelBytes(storage, width, height);
    width = nextLevelSide(width);
    height = nextLevelSide(height);
  }
  return true;
}

}  // namespace

bool readDdsLayout(const unsigned char* bytes, std::size_t size, DdsLayout& layout) {
  const ByteView view{bytes, size};
  Header header;
  Storage storage;
  if (!readHeader(view, header)) return false;
  layout.dataAt = FILE_HEADER_SIZE;
  if ((header.formatFlags & DDPF_FOURCC) != 0 && header.fourCC == fourCC("DX10")) {
    if (!readDx10(view, header, storage, layout.faces)) return false;
    layout.dataAt += DX10_HEADER_SIZE;
  } else if (!readFaces(header, layout.faces)) {
    return false;
  } else if ((header.formatFlags & DDPF_FOURCC) != 0) {
    storage.blocks = blockFormatOfFourCC(header.fourCC, storage.blockFormat);
    if (!storage.blocks && !legacyWideStorage(header.fourCC, storage)) return false;
  } else if (!uncompressedStorage(view, header.formatFlags, storage)) {
    return false;
  }
  if (!pitchFits(header, storage, layout.rowBytes) || !readChain(header, storage, layout)) {
    return false;
  }
  layout.width = header.width;
  layout.height = header.height;
  layout.blocks = storage.blocks;
  layout.blockFormat = storage.blockFormat;
  layout.texelBytes = storage.texelBytes;
  layout.texels = storage.texels;
  layout.masks = storage.masks;
  layout.normalXY = storage.normalXY;
  return declaredFits(layout.faces * layout.chainBytes, size - layout.dataAt, UNCODED);
}

bool checkDds(const unsigned char* bytes, std::size_t size, DdsLayout& layout) {
  return readDdsLayout(bytes, size, layout);
}
