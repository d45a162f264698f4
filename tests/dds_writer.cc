// Test helper: DDS files of every shape (mip chains, cube maps, volumes) and storage, written byte by byte.
#include "dds_writer.h"

#include <algorithm>
#include <cstdint>

#include "byte_writer.h"

// The fields are appended in file order, so their offsets are fixed: the pixel format's flags land
// at byte 80, its FourCC at 84, caps at 108 and caps2 at 112. dx10Of patches and reads a finished
// header by these offsets, so a change of order here must be made there too.
std::string ddsHeaderOf(const DdsFields& fields) {
  std::string bytes = "DDS ";
  for (const std::uint32_t value : {124u, fields.flags, fields.height, fields.width, fields.pitch,
                                    fields.depth, fields.mipmaps}) {
    appendLittleEndian(bytes, value);
  }
  for (int i = 0; i < 11; ++i) appendLittleEndian(bytes, 0);
  appendLittleEndian(bytes, 32);  // the pixel format's size
  appendLittleEndian(bytes, fields.formatFlags);
  // Padding with four zeros before the cut keeps this field four bytes wide for a shorter FourCC
  // too; otherwise every later field would shift.
  bytes += (fields.fourCC + std::string(4, '\0')).substr(0, 4);
  appendLittleEndian(bytes, fields.bits);
  for (const std::uint32_t mask : fields.masks) appendLittleEndian(bytes, mask);
  appendLittleEndian(bytes, fields.caps);
  appendLittleEndian(bytes, fields.caps2);
  for (int i = 0; i < 3; ++i) appendLittleEndian(bytes, 0);
  return bytes;
}

// The level count comes from the first face alone, so the six faces of a cube need chains of equal
// length. No faces, or a first face without levels, throws std::out_of_range.
std::string uncompressedDds(const std::vector<std::vector<ImageLevel>>& faces, unsigned depth) {
  const ImageLevel& top = faces.at(0).at(0);
  const std::uint32_t levels = static_cast<std::uint32_t>(faces[0].size());
  const bool cube = faces.size() == 6;
  DdsFields fields;
  // CAPS, HEIGHT, WIDTH, PITCH, PIXELFORMAT, and MIPMAPCOUNT or DEPTH
  fields.flags = 0x100F | (levels > 1 ? 0x20000 : 0) | (depth > 1 ? 0x800000 : 0);
  fields.width = top.width;
  fields.height = top.height;
  fields.pitch = top.width * 4;
  fields.depth = depth > 1 ? depth : 0;
  fields.mipmaps = levels;
  fields.formatFlags = 0x41;  // RGB with alpha
  fields.bits = 32;
  const std::uint32_t bgra[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  std::copy(bgra, bgra + 4, fields.masks);
  fields.caps = 0x1000 | (levels > 1 || cube || depth > 1 ? 0x8 : 0) | (levels > 1 ? 0x400000 : 0);
  // 0xFE00 is the cube map bit 0x200 together with the six face bits 0x400 to 0x8000.
  fields.caps2 = (cube ? 0xFE00 : 0) | (depth > 1 ? 0x200000 : 0);
  std::string bytes = ddsHeaderOf(fields);
  // Each face's whole chain is written before the next face starts. A volume's slices all sit in
  // its one level's texels, so the same loop writes them.
  for (const std::vector<ImageLevel>& face : faces) {
    for (const ImageLevel& level : face) {
      for (std::size_t i = 0; i < level.rgba.size(); i += 4) {
        // A texel of RGBA 10, 20, 30, 255 becomes the bytes 30, 20, 10, 255, or 0xFF0A141E read as
        // a little-endian word, from which the red mask 0x00FF0000 picks 0x0A, which is 10.
        bytes += {static_cast<char>(level.rgba[i + 2]), static_cast<char>(level.rgba[i + 1]),
                  static_cast<char>(level.rgba[i]), static_cast<char>(level.rgba[i + 3])};
      }
    }
  }
  return bytes;
}

std::string blockDds(const char* fourCC, unsigned width, unsigned height,
                     const std::vector<std::vector<std::string>>& faces) {
  const std::uint32_t levels = static_cast<std::uint32_t>(faces.at(0).size());
  const bool cube = faces.size() == 6;
  DdsFields fields;
  fields.flags = 0x81007 | (levels > 1 ? 0x20000 : 0);  // CAPS, HEIGHT, WIDTH, PIXELFORMAT, LINEARSIZE
  fields.width = width;
  fields.height = height;
  // The linear size is taken from the top level's bytes as given; nothing checks them against
  // `width` and `height`.
  fields.pitch = static_cast<std::uint32_t>(faces[0][0].size());
  fields.mipmaps = levels;
  fields.formatFlags = 0x4;  // a FourCC
  fields.fourCC = fourCC;
  fields.caps = 0x1000 | (levels > 1 || cube ? 0x8 : 0) | (levels > 1 ? 0x400000 : 0);
  fields.caps2 = cube ? 0xFE00 : 0;
  std::string bytes = ddsHeaderOf(fields);
  for (const std::vector<std::string>& face : faces) {
    for (const std::string& level : face) bytes += level;
  }
  return bytes;
}

std::string solidDxt1Block(unsigned red5, unsigned green6, unsigned blue5) {
  // Pure red, 31, 0, 0, gives 0xF800, stored as the bytes 00 F8. A green above 63 or a blue above
  // 31 would spill into the bits of its neighbour.
  const unsigned colour = red5 << 11 | green6 << 5 | blue5;
  // Both endpoints the colour, every index 0.
  return {static_cast<char>(colour), static_cast<char>(colour >> 8), static_cast<char>(colour),
          static_cast<char>(colour >> 8), 0, 0, 0, 0};
}

ImageLevel solidLevel(unsigned width, unsigned height, unsigned char red,
                      unsigned char green, unsigned char blue, unsigned char alpha) {
  ImageLevel level;
  level.width = width;
  level.height = height;
  for (unsigned i = 0; i < width * height; ++i) level.rgba.insert(level.rgba.end(), {red, green, blue, alpha});
  return level;
}

// `legacy` must hold at least the 128 header bytes, as they are read by fixed offsets.
std::string dx10Of(const std::string& legacy, unsigned dxgiFormat, unsigned dimension) {
  auto le32 = [&](std::size_t at) {
    std::uint32_t value = 0;
    // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and set all
    // the higher bits.
    for (int i = 0; i < 4; ++i) value |= std::uint32_t(static_cast<unsigned char>(legacy[at + i])) << (8 * i);
    return value;
  };
  std::string header = legacy.substr(0, 128);
  std::string fields;
  appendLittleEndian(fields, 4);  // the pixel format's flags: a FourCC
  fields += "DX10";
  fields.append(20, '\0');  // no bit count or masks
  // These 28 bytes cover 80 to 107, the flags through the last mask, so caps and caps2 behind them
  // keep their values.
  header.replace(80, fields.size(), fields);
  const bool cube = (le32(112) & 0x200) != 0;
  std::string dx10;
  appendLittleEndian(dx10, dxgiFormat);
  appendLittleEndian(dx10, dimension);
  appendLittleEndian(dx10, cube ? 4 : 0);   // the cube flag
  appendLittleEndian(dx10, 1);              // one texture, or one cube
  appendLittleEndian(dx10, 0);
  return header + dx10 + legacy.substr(128);
}
