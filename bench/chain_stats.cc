// Chain statistics for the benchmark: what each level of a DDS file the tool wrote holds, against the image it was made from.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_image.h"
#include "reference_filters.h"

#include "bc/dxt_decode.h"
#include "common/files.h"
#include "decode/load_image.h"
#include "format/dds_format.h"
#include "format/dds_layout.h"
#include "image/mipmaps.h"
#include "image/texture_role.h"

namespace {

struct Vector {
  double x = 0, y = 0, z = 0;
};

Vector vectorOf(const unsigned char* texel) {
  return {texel[0] / 127.5 - 1, texel[1] / 127.5 - 1, texel[2] / 127.5 - 1};
}

double lengthOf(const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The reference chain of a normal map: each level the sum of the vectors
// below it, renormalised, in doubles.
std::vector<std::vector<Vector>> referenceNormals(const RgbaImage& top, unsigned levels) {
  std::vector<std::vector<Vector>> chain(1);
  for (std::size_t i = 0; i < top.texels.size(); i += 4) chain[0].push_back(vectorOf(&top.texels[i]));
  unsigned width = top.width, height = top.height;
  for (unsigned level = 1; level < levels; ++level) {
    const unsigned w = dds::nextLevelSide(width), h = dds::nextLevelSide(height);
    std::vector<Vector> below(std::size_t(w) * h);
    for (unsigned y = 0; y < h; ++y) {
      for (unsigned x = 0; x < w; ++x) {
        const Span rows = spanOf(y, height, h), columns = spanOf(x, width, w);
        Vector sum;
        for (unsigned r = rows.first; r < rows.first + rows.count; ++r) {
          for (unsigned c = columns.first; c < columns.first + columns.count; ++c) {
            const Vector& v = chain.back()[std::size_t(r) * width + c];
            sum.x += v.x;
            sum.y += v.y;
            sum.z += v.z;
          }
        }
        const double length = lengthOf(sum);
        below[std::size_t(y) * w + x] = length > 0 ? Vector{sum.x / length, sum.y / length, sum.z / length}
                                                   : Vector{0, 0, 1};
      }
    }
    chain.push_back(below);
    width = w;
    height = h;
  }
  return chain;
}

}  // namespace

// Prints the role the tool gives IMAGE, then a line for each level of DDS:
// its side, the mean luminance in linear light, the mean length of its
// vectors, their mean angle in degrees to a renormalised reference chain
// of IMAGE's, and the mean of each stored channel.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IMAGE DDS\n", argv[0]);
    return 2;
  }
  LoadedImage loaded;
  if (!loadAsTheToolDoes(argv[1], loaded)) {
    std::fprintf(stderr, "%s: not loaded\n", argv[1]);
    return 1;
  }
  const TextureRole role = textureRoleOf(argv[1], loaded.faces);
  RgbaImage top;
  readRows(loaded.faces[0], 0, loaded.faces[0].height, top);
  std::printf("role %s\n", role == TextureRole::Colour ? "colour"
                           : role == TextureRole::NormalMap ? "normal" : "data");
  FILE* file = openForReading(argv[2]);
  std::vector<unsigned char> bytes;
  for (int c; file != nullptr && (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
  if (file != nullptr) std::fclose(file);
  DdsLayout layout;
  if (!readDdsLayout(bytes.data(), bytes.size(), layout) || !layout.blocks) {
    std::fprintf(stderr, "%s: no DDS file of blocks\n", argv[2]);
    return 1;
  }
  const auto reference = referenceNormals(top, static_cast<unsigned>(layout.levels));
  std::size_t at = layout.dataAt;
  unsigned width = layout.width, height = layout.height;
  for (unsigned level = 0; level < layout.levels; ++level) {
    RgbaImage decoded;
    decompressBlocks(bytes.data() + at, width, height, layout.blockFormat, decoded);
    at += blockLevelBytes(width, height, layout.blockFormat);
    double luminance = 0, length = 0, angle = 0, means[4] = {0, 0, 0, 0};
    const std::size_t texels = std::size_t(width) * height;
    for (std::size_t i = 0; i < texels; ++i) {
      const unsigned char* t = &decoded.texels[i * 4];
      luminance += 0.2126 * srgbToLinear(t[0]) + 0.7152 * srgbToLinear(t[1]) + 0.0722 * srgbToLinear(t[2]);
      const Vector v = vectorOf(t);
      length += lengthOf(v);
      const Vector& r = reference[level][i];
      const double cosine = (v.x * r.x + v.y * r.y + v.z * r.z) / (lengthOf(v) * lengthOf(r));
      angle += std::acos(std::max(-1.0, std::min(1.0, cosine))) * 180 / std::acos(-1.0);
      for (int c = 0; c < 4; ++c) means[c] += t[c];
    }
    std::printf("%u %u %u %.5f %.5f %.3f %.3f %.3f %.3f %.3f\n", level, width, height,
                luminance / texels, length / texels, angle / texels, means[0] / texels,
                means[1] / texels, means[2] / texels, means[3] / texels);
    width = dds::nextLevelSide(width);
    height = dds::nextLevelSide(height);
  }
  return 0;
}
