// One fuzz input through the whole image conversion in memory: the check, DevIL's load, the faces, mipmaps, blocks and DDS bytes.
#include "image_run.h"

#include <cstdint>
#include <vector>

#include <IL/il.h>

#include "format/dds_layout.h"
#include "format/dds_format.h"
#include "decode/load_image.h"
#include "encode/early_halves.h"
#include "encode/encode_texture.h"

namespace {

std::string convertBound(ILuint image, const std::string& name, const std::uint8_t* bytes,
                         std::size_t size, bool mipmaps, DxtFormat format) {
  LoadedImage loaded;
  // As the tool does: the top level's colour halves begin while it decodes.
  EarlyHalves early(2);
  if (!loadCheckedBytes(name, bytes, size, image, loaded, &early)) return "";
  const std::vector<LevelView>& faces = loaded.faces;
  // A few bytes can describe a huge image (a flat lossless WebP, a Group 4
  // fax page): it is decoded, but encoding it would only stall the fuzzer
  // for a minute; the encoder's time on large textures is the benchmark's.
  const std::uint64_t MOST_ENCODED_TEXELS = std::uint64_t(1) << 20;
  if (std::uint64_t(faces[0].width) * faces[0].height * faces.size() > MOST_ENCODED_TEXELS) return "";
  FileBytes dds;
  EncodeOptions options;
  options.stored = &loaded.stored;
  options.early = &early;
  switch (encodeTexture(faces, mipmaps, format, dds, options)) {
    case Encoded::Done: break;
    case Encoded::MipmapsFailed: return "";  // memory ran out
    case Encoded::Failed: return "a loaded image gave no DDS file";
  }
  const unsigned levels = mipmaps ? dds::fullChainLength(faces[0].width, faces[0].height) : 1;
  // The file the tool wrote must pass the check that its own inputs pass,
  // hold what it was given and nothing after it.
  DdsLayout layout;
  if (!readDdsLayout(dds.data(), dds.size(), layout)) return "the DDS file fails the DDS check";
  if (layout.faces != faces.size() || layout.levels != levels) {
    return "the DDS file holds other faces or levels than were encoded";
  }
  if (dds::FILE_HEADER_SIZE + layout.faces * layout.chainBytes != dds.size()) {
    return "the DDS file has bytes after its last level";
  }
  return "";
}

}  // namespace

std::string fuzzFileName(std::uint8_t first) {
  static const char* const NAMES[] = {"fuzz.png", "fuzz.tga", "fuzz.pcx", "fuzz"};
  // ICO and CUR are known by their extension alone.
  if ((first & 0x20) != 0) return "fuzz.ico";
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
