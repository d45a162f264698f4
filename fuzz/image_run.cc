// One fuzz input through the whole image conversion in memory: the check, DevIL's load, the faces, mipmaps, blocks and DDS bytes.
#include "image_run.h"

#include <vector>

#include <IL/il.h>

#include "texture/dds_file.h"
#include "texture/devil_faces.h"
#include "texture/load_image.h"
#include "texture/mipmaps.h"

namespace {

std::string convertBound(ILuint image, const std::string& name, const std::uint8_t* bytes,
                         std::size_t size, bool mipmaps, DxtFormat format) {
  if (!loadCheckedBytes(name, bytes, size)) return "";
  std::vector<MipChain> faces;
  if (readTopLevels(image, faces) != FacesRead::Read) return "";
  if (mipmaps) {
    for (MipChain& face : faces) {
      if (!buildMipChain(face)) return "";
    }
  }
  std::vector<unsigned char> dds;
  if (!encodeDds(faces, format, dds)) return "a loaded image gave no DDS file";
  std::size_t expected = DDS_HEADER_SIZE;
  for (const RgbaImage& level : faces[0]) {
    expected += faces.size() * dxtLevelSize(level.width, level.height, format);
  }
  return dds.size() == expected ? "" : "the DDS file has the wrong size";
}

}  // namespace

std::string fuzzFileName(std::uint8_t first) {
  static const char* const NAMES[] = {"fuzz.png", "fuzz.tga", "fuzz.pcx", "fuzz"};
  return NAMES[first & 3];
}

std::string convertImageInMemory(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return "";
  const std::string name = fuzzFileName(data[0]);
  const bool mipmaps = (data[0] & 4) != 0;
  const unsigned formatBits = data[0] >> 3 & 3;
  const DxtFormat format = formatBits == 0   ? DxtFormat::Dxt1
                           : formatBits == 1 ? DxtFormat::Dxt3
                                             : DxtFormat::Dxt5;
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  const std::string problem = convertBound(image, name, data + 1, size - 1, mipmaps, format);
  ilDeleteImage(image);
  while (ilGetError() != IL_NO_ERROR) {
  }
  return problem;
}
