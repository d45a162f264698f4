// The DDS check: header and pixel-format sizes, dimensions, levels, pitch or linear size, FourCC or masks, faces or depth, against the file's length.
#include <algorithm>

#include "texture/byte_view.h"
#include "texture/dds_format.h"
#include "texture/image_check.h"

namespace {

using namespace dds;

// How the texels of a level are stored: blocks of 4x4 texels, or texels of
// a whole number of bytes.
struct Storage {
  std::uint64_t blockBytes = 0;  // 8 or 16 for block formats, else 0
  std::uint64_t texelBytes = 0;  // 1 to 4 for uncompressed formats
};

bool blockStorage(std::uint32_t code, Storage& storage) {
  if (code == fourCC("DXT1")) {
    storage.blockBytes = 8;
  } else if (code == fourCC("DXT3") || code == fourCC("DXT5")) {
    storage.blockBytes = 16;
  } else {
    // DXT2 and DXT4 (premultiplied alpha) come out of DevIL with texels it
    // never set; other formats have no check.
    return false;
  }
  return true;
}

bool maskFits(std::uint32_t mask, std::uint32_t bitCount) {
  return bitCount == 32 || (mask >> bitCount) == 0;
}

// One run of set bits, or none.
bool maskIsContiguous(std::uint32_t mask) {
  if (mask == 0) return true;
  while ((mask & 1) == 0) mask >>= 1;
  return (mask & (mask + 1)) == 0;
}

// The uncompressed layouts DevIL decodes as they are written: RGB and
// luminance, each with or without alpha, in masks of one run of bits that do
// not overlap. Other pixel-format flags, alpha alone among them, make DevIL
// read texels of another size than the file holds.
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
  } else {
    return false;
  }
  if (withAlpha != (alpha != 0)) return false;
  const std::uint32_t masks[] = {red, green, blue, alpha};
  std::uint32_t seen = 0;
  for (const std::uint32_t mask : masks) {
    if (!maskFits(mask, bitCount) || !maskIsContiguous(mask) || (seen & mask) != 0) return false;
    seen |= mask;
  }
  storage.texelBytes = bitCount / 8;
  return true;
}

std::uint64_t levelBytes(const Storage& storage, std::uint64_t width, std::uint64_t height,
                         std::uint64_t depth) {
  if (storage.blockBytes > 0) {
    return (width + 3) / 4 * ((height + 3) / 4) * storage.blockBytes * depth;
  }
  return width * height * depth * storage.texelBytes;
}

unsigned fullChainLength(std::uint32_t width, std::uint32_t height, std::uint32_t depth) {
  unsigned levels = 1;
  for (std::uint32_t side = std::max({width, height, depth}); side > 1; side /= 2) ++levels;
  return levels;
}

}  // namespace

bool readDdsLayout(const unsigned char* bytes, std::size_t size, DdsLayout& layout) {
  const ByteView view{bytes, size};
  std::uint32_t headerSize = 0, flags = 0, height = 0, width = 0, pitch = 0, depth = 0,
                mipmapCount = 0, formatSize = 0, formatFlags = 0, code = 0, caps2 = 0;
  if (!view.has(0, FILE_HEADER_SIZE) || !view.le32(SIZE_AT, headerSize) ||
      !view.le32(FLAGS_AT, flags) || !view.le32(HEIGHT_AT, height) ||
      !view.le32(WIDTH_AT, width) || !view.le32(PITCH_AT, pitch) ||
      !view.le32(DEPTH_AT, depth) || !view.le32(MIPMAP_COUNT_AT, mipmapCount) ||
      !view.le32(PIXEL_FORMAT_SIZE_AT, formatSize) ||
      !view.le32(PIXEL_FORMAT_FLAGS_AT, formatFlags) || !view.le32(FOURCC_AT, code) ||
      !view.le32(CAPS2_AT, caps2)) {
    return false;
  }
  if (headerSize != HEADER_SIZE || formatSize != PIXEL_FORMAT_SIZE) return false;
  if (width == 0 || height == 0 || width > MAX_TEXTURE_SIDE || height > MAX_TEXTURE_SIDE) {
    return false;
  }
  const bool cube = (caps2 & DDSCAPS2_CUBEMAP) != 0;
  layout.volume = (caps2 & DDSCAPS2_VOLUME) != 0 || (flags & DDSD_DEPTH) != 0 || depth > 1;
  // A volume says so in its flags, its caps and its depth alike: DevIL reads
  // slices by one of them and sizes its buffer by another.
  if (layout.volume && ((caps2 & DDSCAPS2_VOLUME) == 0 || (flags & DDSD_DEPTH) == 0)) return false;
  if (cube && (layout.volume || (caps2 & DDSCAPS2_ALL_FACES) != DDSCAPS2_ALL_FACES ||
               width != height)) {
    return false;  // a cube map of six square faces, or no cube map
  }
  if (layout.volume && (depth == 0 || depth > MAX_TEXTURE_SIDE)) return false;
  if (!layout.volume) depth = 1;

  Storage storage;
  if (formatFlags & DDPF_FOURCC) {
    if (!blockStorage(code, storage)) return false;
  } else if (!uncompressedStorage(view, formatFlags, storage)) {
    return false;
  }
  // The decoder reads the top level's bytes by the linear size when the
  // field is set and flagged so (for block formats whenever it is set),
  // and decodes as many as the level needs: the two must agree.
  const bool sizeCounts = (flags & DDSD_LINEARSIZE) != 0 || storage.blockBytes > 0;
  if (sizeCounts && pitch != 0 && pitch != levelBytes(storage, width, height, 1)) return false;
  // A block format whose field is flagged as a row pitch alone is read row
  // by row with the bit count, which block formats leave at 0.
  if (storage.blockBytes > 0 && pitch != 0 && (flags & DDSD_PITCH) != 0 &&
      (flags & DDSD_LINEARSIZE) == 0) {
    return false;
  }

  // The decoder reads as many levels as the header names, flags or not.
  layout.levels = std::max<std::uint32_t>(1, mipmapCount);
  if (layout.levels > fullChainLength(width, height, depth)) return false;
  layout.topBytes = levelBytes(storage, width, height, depth);
  layout.chainBytes = 0;
  std::uint64_t w = width, h = height, d = depth;
  for (unsigned level = 0; level < layout.levels; ++level) {
    layout.chainBytes += levelBytes(storage, w, h, d);
    w = std::max<std::uint64_t>(1, w / 2);
    h = std::max<std::uint64_t>(1, h / 2);
    d = std::max<std::uint64_t>(1, d / 2);
  }
  layout.faces = cube ? 6 : 1;
  layout.texelBytes = storage.texelBytes;
  return layout.faces * layout.chainBytes <= size - FILE_HEADER_SIZE;
}

bool ddsIsWellFormed(const unsigned char* bytes, std::size_t size) {
  DdsLayout layout;
  return readDdsLayout(bytes, size, layout);
}

bool ddsTopLevelsOnly(const unsigned char* bytes, std::size_t size,
                      std::vector<unsigned char>& top) {
  DdsLayout layout;
  if (!readDdsLayout(bytes, size, layout) || layout.volume) return false;
  const bool narrowTexels = layout.texelBytes > 0 && layout.texelBytes < 4;
  if (layout.levels == 1 && !narrowTexels) return false;
  const std::uint64_t spare = narrowTexels ? 4 : 0;
  top.assign(bytes, bytes + FILE_HEADER_SIZE);
  // One level, with the mipmap flags gone; a cube map stays COMPLEX.
  const ByteView view{bytes, size};
  std::uint32_t flags = 0, caps = 0;
  view.le32(FLAGS_AT, flags);
  view.le32(CAPS_AT, caps);
  flags &= ~DDSD_MIPMAPCOUNT;
  if (narrowTexels) {
    // DevIL then reads each face by the linear size, spare bytes included.
    flags = (flags | DDSD_LINEARSIZE) & ~DDSD_PITCH;
    putField(top, PITCH_AT, static_cast<std::uint32_t>(layout.topBytes + spare));
  }
  putField(top, FLAGS_AT, flags);
  putField(top, MIPMAP_COUNT_AT, 1);
  putField(top, CAPS_AT, caps & ~DDSCAPS_MIPMAP);
  for (std::uint64_t face = 0; face < layout.faces; ++face) {
    const unsigned char* level = bytes + FILE_HEADER_SIZE + face * layout.chainBytes;
    top.insert(top.end(), level, level + layout.topBytes);
    top.insert(top.end(), spare, 0);
  }
  return true;
}
