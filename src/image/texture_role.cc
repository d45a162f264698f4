// What a texture is for, from its file alone: colour, a normal map or data, which decides how its mipmaps are filtered.
#include "image/texture_role.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "common/path_name.h"

namespace {

// The suffixes of the texture names that Debian's game packages ship
// (Red Eclipse's "_n", "_s" and "_z", SuperTuxKart's "_normal", "_nm" and
// "_gloss", Doom 3's "_local") and that engines and artists use. "_g" is
// left out: Red Eclipse's are glow maps, which are colour.
const char* const NORMAL_MAP_SUFFIXES[] = {"_n", "_nm", "_nrm", "_normal", "_normals",
                                           "_norm", "_local", "_ddn", "-nm"};
const char* const DATA_SUFFIXES[] = {"_s",      "_spec",  "_specular", "_gloss", "_glossy",
                                     "_r",      "_rough", "_roughness", "_h",    "_height",
                                     "_z",      "_disp",  "_ao",        "_occ",  "_m",
                                     "_mask",   "_masks", "_colormask", "_metal", "_orm",
                                     "_arm",    "_mra"};

// The texels a role is judged by, at most: enough for a share to 0.5 %.
const std::size_t MOST_SAMPLES = 1 << 16;
const double LENGTH_TOLERANCE = 0.1;
const double PLAIN_UNIT_SHARE = 0.8, PLAIN_POSITIVE_Z = 0.95;
const double NEAR_UNIT_SHARE = 0.5, NEAR_POSITIVE_Z = 0.9;

bool endsWithOneOf(const std::string& stem, const char* const* suffixes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::string suffix = suffixes[i];
    if (stem.size() > suffix.size() &&
        stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

TextureRole roleByName(const std::string& path) {
  const std::string stem = lowerNameParts(path).stem;
  if (endsWithOneOf(stem, NORMAL_MAP_SUFFIXES, std::size(NORMAL_MAP_SUFFIXES))) {
    return TextureRole::NormalMap;
  }
  if (endsWithOneOf(stem, DATA_SUFFIXES, std::size(DATA_SUFFIXES))) return TextureRole::Data;
  return TextureRole::Colour;
}

double unitVectorShare(const std::vector<LevelView>& tops, double& positiveZ) {
  std::size_t texels = 0;
  for (const LevelView& top : tops) texels += std::size_t(top.width) * top.height;
  // Every `step`-th texel of every row `step` apart.
  std::size_t step = 1;
  while (texels / (step * step) > MOST_SAMPLES) ++step;
  std::size_t sampled = 0, unit = 0, outward = 0;
  for (const LevelView& top : tops) {
    for (unsigned y = 0; y < top.height; y += static_cast<unsigned>(step)) {
      const unsigned char* row = rowOf(top, y);
      for (unsigned x = 0; x < top.width; x += static_cast<unsigned>(step)) {
        unsigned char rgba[4];
        copyTexelAsRgba(row + std::size_t(x) * top.layout.channels, top.layout, rgba);
        const double v[3] = {rgba[0] / 127.5 - 1, rgba[1] / 127.5 - 1, rgba[2] / 127.5 - 1};
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        ++sampled;
        unit += std::fabs(length - 1) < LENGTH_TOLERANCE;
        outward += v[2] > 0;
      }
    }
  }
  positiveZ = sampled > 0 ? double(outward) / sampled : 0;
  return sampled > 0 ? double(unit) / sampled : 0;
}

TextureRole textureRoleOf(const std::string& path, const std::vector<LevelView>& tops) {
  const TextureRole named = roleByName(path);
  if (named == TextureRole::Data) return named;
  double positiveZ = 0;
  const double unit = unitVectorShare(tops, positiveZ);
  if (unit >= PLAIN_UNIT_SHARE && positiveZ >= PLAIN_POSITIVE_Z) return TextureRole::NormalMap;
  if (named == TextureRole::NormalMap && unit >= NEAR_UNIT_SHARE && positiveZ >= NEAR_POSITIVE_Z) {
    return TextureRole::NormalMap;
  }
  return TextureRole::Colour;
}

MipFilter mipFilterOf(TextureRole role) {
  switch (role) {
    case TextureRole::Colour: return MipFilter::LinearLight;
    case TextureRole::NormalMap: return MipFilter::UnitVectors;
    case TextureRole::Data: break;
  }
  return MipFilter::Stored;
}
