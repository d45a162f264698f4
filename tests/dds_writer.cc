// Test helper: DDS files of every shape (mip chains, cube maps, volumes) and storage, written byte by byte.
#include "dds_writer.h"

#include <cstdint>

namespace {

void put(std::string& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i));
}

}  // namespace

std::string uncompressedDds(const std::vector<std::vector<ImageLevel>>& faces, unsigned depth) {
  const ImageLevel& top = faces.at(0).at(0);
  const std::size_t levels = faces[0].size();
  const bool cube = faces.size() == 6;
  std::string bytes = "DDS ";
  put(bytes, 124);
  // CAPS, HEIGHT, WIDTH, PITCH, PIXELFORMAT, and MIPMAPCOUNT or DEPTH
  put(bytes, 0x100F | (levels > 1 ? 0x20000 : 0) | (depth > 1 ? 0x800000 : 0));
  put(bytes, top.height);
  put(bytes, top.width);
  put(bytes, top.width * 4);
  put(bytes, depth > 1 ? depth : 0);
  put(bytes, static_cast<std::uint32_t>(levels));
  for (int i = 0; i < 11; ++i) put(bytes, 0);
  put(bytes, 32);    // pixel format size
  put(bytes, 0x41);  // RGB with alpha
  put(bytes, 0);
  put(bytes, 32);
  put(bytes, 0x00FF0000);
  put(bytes, 0x0000FF00);
  put(bytes, 0x000000FF);
  put(bytes, 0xFF000000);
  put(bytes, 0x1000 | (levels > 1 || cube || depth > 1 ? 0x8 : 0) | (levels > 1 ? 0x400000 : 0));
  put(bytes, (cube ? 0xFE00 : 0) | (depth > 1 ? 0x200000 : 0));
  for (int i = 0; i < 3; ++i) put(bytes, 0);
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
  put(bytes, 124);
  put(bytes, 0x81007 | (levels > 1 ? 0x20000 : 0));  // CAPS, HEIGHT, WIDTH, PIXELFORMAT, LINEARSIZE
  put(bytes, height);
  put(bytes, width);
  put(bytes, static_cast<std::uint32_t>(faces[0][0].size()));
  put(bytes, 0);
  put(bytes, static_cast<std::uint32_t>(levels));
  for (int i = 0; i < 11; ++i) put(bytes, 0);
  put(bytes, 32);
  put(bytes, 0x4);  // a FourCC
  bytes += std::string(fourCC, 4);
  for (int i = 0; i < 5; ++i) put(bytes, 0);
  put(bytes, 0x1000 | (levels > 1 || cube ? 0x8 : 0) | (levels > 1 ? 0x400000 : 0));
  put(bytes, cube ? 0xFE00 : 0);
  for (int i = 0; i < 3; ++i) put(bytes, 0);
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

std::string dx10Of(const std::string& legacy, unsigned dxgiFormat) {
  auto le32 = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t(static_cast<unsigned char>(legacy[at + i])) << (8 * i);
    return value;
  };
  std::string header = legacy.substr(0, 128);
  std::string fields;
  put(fields, 4);  // the pixel format's flags: a FourCC
  fields += "DX10";
  fields.append(20, '\0');  // no bit count or masks
  header.replace(80, fields.size(), fields);
  const bool cube = (le32(112) & 0x200) != 0;
  std::string dx10;
  put(dx10, dxgiFormat);
  put(dx10, 3);              // a 2D texture
  put(dx10, cube ? 4 : 0);   // the cube flag
  put(dx10, 1);              // one texture, or one cube
  put(dx10, 0);
  return header + dx10 + legacy.substr(128);
}
