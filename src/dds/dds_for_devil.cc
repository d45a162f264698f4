// DDS files made for DevIL to read: the top level of each face alone, and uncompressed texels of any layout widened to 8-bit BGRA.
#include "dds/dds_for_devil.h"

#include "check/byte_view.h"
#include "check/dds_layout.h"
#include "dds/dds_format.h"

using namespace dds;

namespace {

// A channel's bits scaled to 0..255, rounded; 255 where there is no mask.
struct Channel {
  unsigned shift = 0;
  // The largest value the channel can store, once shifted down; 0 marks a channel without a mask.
  std::uint64_t max = 0;

  // The shift is the position of the mask's lowest set bit: 0x00FF0000 gives shift 16 and max 255.
  explicit Channel(std::uint32_t mask) {
    // The loop below ends only at a set bit, so an empty mask must leave first.
    if (mask == 0) return;
    while (((mask >> shift) & 1) == 0) ++shift;
    max = mask >> shift;
  }
  unsigned char of(std::uint64_t texel, unsigned char absent) const {
    if (max == 0) return absent;
    const std::uint64_t value = (texel >> shift) & max;
    // Adding half of max rounds to nearest. For a 5-bit channel max is 31: 31 gives (7905 + 15) /
    // 31 = 255, and 16 gives (4080 + 15) / 31 = 132.
    return static_cast<unsigned char>((value * 255 + max / 2) / max);
  }
};

}  // namespace

std::vector<unsigned char> bgraDdsHeader(unsigned width, unsigned height, unsigned faces) {
  std::vector<unsigned char> header(FILE_HEADER_SIZE, 0);
  putField(header, MAGIC_AT, fourCC("DDS "));
  putField(header, SIZE_AT, HEADER_SIZE);
  putField(header, FLAGS_AT, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT);
  putField(header, HEIGHT_AT, height);
  putField(header, WIDTH_AT, width);
  putField(header, PITCH_AT, width * 4);
  putField(header, PIXEL_FORMAT_SIZE_AT, PIXEL_FORMAT_SIZE);
  putField(header, PIXEL_FORMAT_FLAGS_AT, DDPF_RGB | DDPF_ALPHAPIXELS);
  putField(header, BIT_COUNT_AT, 32);
  // Read as little-endian 32-bit values, these masks place blue in byte 0, green in 1, red in 2
  // and alpha in 3, the order in which appendWidenedTexels stores them.
  putField(header, RED_MASK_AT, 0x00FF0000);
  putField(header, GREEN_MASK_AT, 0x0000FF00);
  putField(header, BLUE_MASK_AT, 0x000000FF);
  putField(header, ALPHA_MASK_AT, 0xFF000000);
  const bool cube = faces == CUBE_FACES;
  putField(header, CAPS_AT, DDSCAPS_TEXTURE | (cube ? DDSCAPS_COMPLEX : 0));
  putField(header, CAPS2_AT, cube ? DDSCAPS2_CUBEMAP | DDSCAPS2_ALL_FACES : 0);
  return header;
}

void appendWidenedTexels(const unsigned char* texels, std::size_t count, unsigned texelBytes,
                         const TexelMasks& masks, std::vector<unsigned char>& out) {
  const Channel red(masks.red), green(masks.green), blue(masks.blue), alpha(masks.alpha);
  const bool grey = masks.green == 0 && masks.blue == 0;
  const std::size_t at = out.size();
  out.resize(at + count * 4);
  // Taken after the resize, which may move the buffer.
  unsigned char* bgra = out.data() + at;
  for (std::size_t i = 0; i < count; ++i, texels += texelBytes, bgra += 4) {
    std::uint64_t texel = 0;
    // The first byte is the lowest: 0x34 then 0x12 gives 0x1234, the form the masks apply to.
    for (unsigned b = 0; b < texelBytes; ++b) texel |= std::uint64_t(texels[b]) << (8 * b);
    const unsigned char r = red.of(texel, 0);
    bgra[0] = grey ? r : blue.of(texel, 0);
    bgra[1] = grey ? r : green.of(texel, 0);
    bgra[2] = r;
    bgra[3] = alpha.of(texel, 255);
  }
}

// Uncompressed texels are rewritten even when there is one level, because their layout may change;
// block-compressed files are rewritten only to drop lower levels, their top blocks being copied
// unchanged.
bool ddsForDevil(const unsigned char* bytes, std::size_t size, std::vector<unsigned char>& out) {
  DdsLayout layout;
  if (!readDdsLayout(bytes, size, layout)) return false;
  const unsigned width = layout.width, height = layout.height;
  if (layout.texelBytes > 0) {
    out = bgraDdsHeader(width, height, static_cast<unsigned>(layout.faces));
    // Room for every face at once, so that appending a face does not move those before it.
    out.reserve(FILE_HEADER_SIZE + layout.faces * std::uint64_t(width) * height * 4);
    for (std::uint64_t face = 0; face < layout.faces; ++face) {
      // Faces lie chainBytes apart, lower levels included; reading only width x height texels from
      // each start leaves those levels out.
      appendWidenedTexels(bytes + FILE_HEADER_SIZE + face * layout.chainBytes,
                          std::size_t(width) * height, static_cast<unsigned>(layout.texelBytes),
                          layout.masks, out);
    }
    return true;
  }
  if (layout.levels == 1) return false;
  // Blocks: one level, with the mipmap flags gone; a cube map stays COMPLEX.
  // The check has read both fields, so they are there.
  const ByteView view{bytes, size};
  // Starting from the file's own header keeps its size, pixel format and cube-map fields; only the
  // fields that speak of mipmaps change below.
  out.assign(bytes, bytes + FILE_HEADER_SIZE);
  std::uint32_t flags = 0, caps = 0;
  view.le32(FLAGS_AT, flags);
  view.le32(CAPS_AT, caps);
  putField(out, FLAGS_AT, flags & ~DDSD_MIPMAPCOUNT);
  putField(out, MIPMAP_COUNT_AT, 1);
  putField(out, CAPS_AT, caps & ~DDSCAPS_MIPMAP);
  for (std::uint64_t face = 0; face < layout.faces; ++face) {
    const unsigned char* level = bytes + FILE_HEADER_SIZE + face * layout.chainBytes;
    // topBytes is the length of the first level, while the step between faces is the whole chain.
    out.insert(out.end(), level, level + layout.topBytes);
  }
  return true;
}
