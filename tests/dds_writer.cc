// Test helper: DDS files of every shape (mip chains, cube maps, volumes) and storage, written byte by byte.
#include "dds_writer.h"

#include <cstdint>

#include "byte_writer.h"

std::string uncompressedDds(const std::vector<std::vector<ImageLevel>>& faces, unsigned depth) {
  const ImageLevel& top = faces.at(0).at(0);
  const std::size_t levels = faces[0].size();
  const bool cube = faces.size() == 6;
  std::string bytes = "DDS ";
  appendLittleEndian(bytes, 124);
  // CAPS, HEIGHT, WIDTH, PITCH, PIXELFORMAT, and MIPMAPCOUNT or DEPTH
  appendLittleEndian(bytes, 0x100F | (levels > 1 ? 0x20000 : 0) | (depth > 1 ? 0x800000 : 0));
  appendLittleEndian(bytes, top.height);
  appendLittleEndian(bytes, top.width);
  appendLittleEndian(bytes, top.width * 4);
  appendLittleEndian(bytes, depth > 1 ? depth : 0);
  appendLittleEndian(bytes, static_cast<std::uint32_t>(levels));
  for (int i = 0; i < 11; ++i) appendLittleEndian(bytes, 0);
  appendLittleEndian(bytes, 32);    // pixel format size
  appendLittleEndian(bytes, 0x41);  // RGB with alpha
  appendLittleEndian(bytes, 0);
  appendLittleEndian(bytes, 32);
  appendLittleEndian(bytes, 0x00FF0000);
  appendLittleEndian(bytes, 0x0000FF00);
  appendLittleEndian(bytes, 0x000000FF);
  appendLittleEndian(bytes, 0xFF000000);
  appendLittleEndian(bytes, 0x1000 | (levels > 1 || cube || depth > 1 ? 0x8 : 0) | (levels > 1 ? 0x400000 : 0));
  appendLittleEndian(bytes, (cube ? 0xFE00 : 0) | (depth > 1 ? 0x200000 : 0));
  for (int i = 0; i < 3; ++i) appendLittleEndian(bytes, 0);
  for (const std::vector<ImageLevel>& face : faces) {
    for (const ImageLevel& level : face) {
      for (std::size_t i = 0; i < level.rgba.size(); i += 4) {
        bytes += {static_cast<char>(level.rgba[i + 2]), static_cast<char>(level.rgba[i + 1]),
                  static_cast<char>(level.rgba[i]), static_cast<char>(level.rgba[i + 3])};
      }
    }
  }
  return bytes;
}

std::string blockDds(const char* fourCC, unsigned width, unsigned height,
                     const std::vector<std::vector<std::string>>& faces) {
  const std::size_t levels = faces.at(0).size();
  const bool cube = faces.size() == 6;
  std::string bytes = "DDS ";
  appendLittleEndian(bytes, 124);
  appendLittleEndian(bytes, 0x81007 | (levels > 1 ? 0x20000 : 0));  // CAPS, HEIGHT, WIDTH, PIXELFORMAT, LINEARSIZE
  appendLittleEndian(bytes, height);
  appendLittleEndian(bytes, width);
  appendLittleEndian(bytes, static_cast<std::uint32_t>(faces[0][0].size()));
  appendLittleEndian(bytes, 0);
  appendLittleEndian(bytes, static_cast<std::uint32_t>(levels));
  for (int i = 0; i < 11; ++i) appendLittleEndian(bytes, 0);
  appendLittleEndian(bytes, 32);
  appendLittleEndian(bytes, 0x4);  // a FourCC
  bytes += std::string(fourCC, 4);
  for (int i = 0; i < 5; ++i) appendLittleEndian(bytes, 0);
  appendLittleEndian(bytes, 0x1000 | (levels > 1 || cube ? 0x8 : 0) | (levels > 1 ? 0x400000 : 0));
  appendLittleEndian(bytes, cube ? 0xFE00 : 0);
  for (int i = 0; i < 3; ++i) appendLittleEndian(bytes, 0);
  for (const std::vector<std::string>& face : faces) {
    for (const std::string& level : face) bytes += level;
  }
  return bytes;
}

std::string solidDxt1Block(unsigned red5, unsigned green6, unsigned blue5) {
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

std::string dx10Of(const std::string& legacy, unsigned dxgiFormat, unsigned dimension) {
  auto le32 = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t(static_cast<unsigned char>(legacy[at + i])) << (8 * i);
    return value;
  };
  std::string header = legacy.substr(0, 128);
  std::string fields;
  appendLittleEndian(fields, 4);  // the pixel format's flags: a FourCC
  fields += "DX10";
  fields.append(20, '\0');  // no bit count or masks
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
