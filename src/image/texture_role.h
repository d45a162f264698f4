// What a texture is for, from its file alone: colour, a normal map or data, which decides how its mipmaps are filtered.
#ifndef VSC2DDS_IMAGE_TEXTURE_ROLE_H_
#define VSC2DDS_IMAGE_TEXTURE_ROLE_H_

#include <string>
#include <vector>

#include "image/level_view.h"
#include "image/mipmaps.h"

enum class TextureRole {
  Colour,     // sRGB-encoded colour: filtered in linear light
  NormalMap,  // vectors as RGB = XYZ * 0.5 + 0.5: filtered as unit vectors
  Data,       // values as they are (gloss, heights, masks): filtered as stored
};

// What the name of the file at `path` says, by the suffix of its file name
// before the extension, in any case: "_n", "_nm", "_nrm", "_normal",
// "_normals", "_norm", "_local", "_ddn" or "-nm" a normal map; "_s",
// "_spec", "_specular", "_gloss", "_glossy", "_r", "_rough", "_roughness",
// "_h", "_height", "_z", "_disp", "_ao", "_occ", "_m", "_mask", "_masks",
// "_colormask", "_metal", "_orm", "_arm" or "_mra" data. Colour for every
// other name, which says nothing.
TextureRole roleByName(const std::string& path);

// Returns the share of the texels of `tops` (sampled evenly, a few tens of
// thousands at most) whose colour read as a normal map's vector has a
// length within 0.1 of 1, and in `positiveZ` the share whose Z is above 0.
double unitVectorShare(const std::vector<LevelView>& tops, double& positiveZ);

// Returns the role of a texture of the top levels `tops`, read from
// `path`: data where its name says so, whatever its content; a normal map
// where its texels are plainly unit vectors facing out (at least 80 % of
// length 1 within 0.1 and 95 % with Z above 0), or where its name says so
// and they come near (50 % and 90 %); colour otherwise, grey ones too.
TextureRole textureRoleOf(const std::string& path, const std::vector<LevelView>& tops);

// Returns how the levels below the top of a texture of `role` are filtered.
MipFilter mipFilterOf(TextureRole role);

#endif  // VSC2DDS_IMAGE_TEXTURE_ROLE_H_
