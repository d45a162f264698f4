// Test scene writer: the decompressed bytes of Vintrask scenes, field by field.
#include "scene_writer.h"

#include <cstring>

namespace {

// Each byte is seed * 31 + i * 7 + 1, cut to 8 bits: seed 1 gives 32, 39, 46 and so on. A block
// shifted by one byte, or taken from a record with another seed, therefore compares unequal.
std::string opaque(std::size_t size, unsigned char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>(seed * 31 + i * 7 + 1);
  }
  return bytes;
}

// The length prefix counts the stored bytes, including any zero bytes inside the name.
std::string storedName(const std::string& name) {
  return sceneInt(static_cast<std::int32_t>(name.size())) + name;
}

}  // namespace

std::string sceneInt(std::int32_t value) {
  // Goes through an unsigned value so that the shifts are well defined for negative numbers too.
  // The lowest byte comes first: 18 becomes 12 00 00 00 in hex.
  const std::uint32_t bits = static_cast<std::uint32_t>(value);
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(bits >> (8 * i));
  return bytes;
}

std::string sceneHeader(std::int32_t version) {
  return std::string("v1ntr45km0d3l") + sceneInt(version);
}

std::string materialRecord(int version, const TestMaterial& material) {
  std::string record = storedName(material.name);
  if (version == 1) {
    record += opaque(4 * 16 + 4, material.seed);
  } else {
    // Any version other than 1 gets this layout. The optional blocks use seed + 1 and seed + 2, so
    // swapping them with each other or with the first 32 bytes shows.
    record += opaque(32, material.seed);
    record += static_cast<char>(material.flag1);
    if (material.flag1 != 0) record += opaque(20, material.seed + 1);
    record += static_cast<char>(material.flag2);
    if (material.flag2 != 0) record += opaque(16, material.seed + 2);
  }
  record += sceneInt(static_cast<std::int32_t>(material.textures.size()));
  for (const std::string& texture : material.textures) record += storedName(texture);
  return record;
}

std::string materialTable(int version,
                          const std::vector<TestMaterial>& materials) {
  std::string table = sceneInt(static_cast<std::int32_t>(materials.size()));
  for (const TestMaterial& material : materials) {
    table += materialRecord(version, material);
  }
  return table;
}

std::string sceneContent(int version,
                         const std::vector<TestMaterial>& materials,
                         const std::string& remainder) {
  std::string content = sceneHeader(version);
  // For other versions `materials` is ignored and the remainder follows the header directly.
  if (version == 1 || version == 2) content += materialTable(version, materials);
  return content + remainder;
}

std::string meshLikeBytes(std::size_t size, unsigned seed) {
  std::string bytes;
  bytes.reserve(size + 8);
  // Unsigned arithmetic wraps around, so a given seed yields the same sequence on every run.
  std::uint32_t state = seed * 2654435761u + 1;
  while (bytes.size() < size) {
    state = state * 1664525u + 1013904223u;
    // Gives coordinates from -100.00 to 99.99 in steps of 0.01.
    const float coordinate = static_cast<float>(state % 20000) / 100.0f - 100.0f;
    char raw[4];
    std::memcpy(raw, &coordinate, 4);
    bytes.append(raw, 4);
    bytes += sceneInt(static_cast<std::int32_t>(state >> 20));
  }
  // Each turn adds 8 bytes and may overshoot: a size of 10 builds 16 bytes and is cut back to 10.
  bytes.resize(size);
  return bytes;
}
