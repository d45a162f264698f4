// Tests of the texture role: names and content together, on a table of named cases.
#include "image/texture_role.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_images.h"

namespace {

// 64x64 texels of one kind.
RgbaImage texture(const char* kind) {
  const std::vector<unsigned char> photo = photoTexels(64, 64);
  RgbaImage image;
  image.width = image.height = 64;
  for (unsigned y = 0; y < 64; ++y) {
    for (unsigned x = 0; x < 64; ++x) {
      unsigned char texel[4] = {0, 0, 0, 255};
      const std::string k = kind;
      if (k == "bumps") {
        // Unit normals of gentle bumps, facing out.
        const double nx = 0.4 * std::sin(x / 5.0), ny = 0.4 * std::cos(y / 7.0);
        const double nz = std::sqrt(1 - nx * nx - ny * ny);
        texel[0] = static_cast<unsigned char>(std::lround((nx + 1) * 127.5));
        texel[1] = static_cast<unsigned char>(std::lround((ny + 1) * 127.5));
        texel[2] = static_cast<unsigned char>(std::lround((nz + 1) * 127.5));
        texel[3] = static_cast<unsigned char>(x * 4);  // a height
      } else if (k == "photo") {
        std::copy(photo.begin() + (y * 64 + x) * 4, photo.begin() + (y * 64 + x) * 4 + 4, texel);
      } else if (k == "grey") {
        texel[0] = texel[1] = texel[2] = static_cast<unsigned char>(90 + (x * y) % 70);
      } else if (k == "slate") {  // blue grey, whose vectors are far too short
        texel[0] = 90;
        texel[1] = 110;
        texel[2] = 160;
      }
      image.texels.insert(image.texels.end(), texel, texel + 4);
    }
  }
  return image;
}

}  // namespace

TEST(TextureRoleTest, TheNameAndTheContentDecideTogether) {
  const struct {
    const char* path;
    const char* content;
    TextureRole role;
  } cases[] = {
      {"textures/wall_n.png", "bumps", TextureRole::NormalMap},
      {"textures/wall_NRM.tga", "bumps", TextureRole::NormalMap},
      {"models/kart-nm.png", "bumps", TextureRole::NormalMap},
      {"doom/wall_local.tga", "bumps", TextureRole::NormalMap},
      // Content alone, plainly a normal map, makes one.
      {"textures/wall2.png", "bumps", TextureRole::NormalMap},
      // A name alone does not, where the content plainly is no normal map.
      {"textures/wall_normal.png", "photo", TextureRole::Colour},
      // Data names stay data whatever their content.
      {"textures/wall_spec.png", "bumps", TextureRole::Data},
      {"textures/wall_s.png", "photo", TextureRole::Data},
      {"textures/rock_Height.png", "grey", TextureRole::Data},
      {"textures/kart_colormask.png", "photo", TextureRole::Data},
      {"maps.old/wall_ao", "grey", TextureRole::Data},
      // Everything else is colour, grey textures and bluish ones too.
      {"textures/wall.png", "photo", TextureRole::Colour},
      {"textures/concrete.png", "grey", TextureRole::Colour},
      {"textures/slate.png", "slate", TextureRole::Colour},
      // Red Eclipse's glow maps are colour; a suffix is only one at the end.
      {"textures/panel_g.png", "photo", TextureRole::Colour},
      {"textures/normal_wall.png", "photo", TextureRole::Colour},
      {"textures/_n.png", "photo", TextureRole::Colour},
  };
  for (const auto& c : cases) {
    const RgbaImage image = texture(c.content);
    EXPECT_EQ(int(textureRoleOf(c.path, {viewOf(image)})), int(c.role))
        << c.path << " holding " << c.content;
  }
}

TEST(TextureRoleTest, TheBundledExamplesAreColour) {
  for (const char* name : {"wall.png", "fence.png"}) {
    const std::vector<ImageLevel> levels =
        loadImageLevels(std::string(VSC2DDS_SOURCE_DIR "/examples/") + name);
    ASSERT_FALSE(levels.empty()) << name;
    LevelView view;
    view.texels = levels[0].rgba.data();
    view.width = levels[0].width;
    view.height = levels[0].height;
    EXPECT_EQ(int(textureRoleOf(name, {view})), int(TextureRole::Colour)) << name;
  }
}
