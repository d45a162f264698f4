// Mip montage: the levels of DDS files side by side, one row per file, over a checkerboard that shows transparency.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <IL/il.h>

namespace {

const unsigned CELL = 128;  // every level is magnified to one cell
const unsigned GAP = 4;

struct Level {
  unsigned width, height;
  std::vector<unsigned char> rgba;
};

bool loadLevels(const char* path, std::vector<Level>& levels) {
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  if (!ilLoadImage(path)) return false;
  const ILint mipmaps = ilGetInteger(IL_NUM_MIPMAPS);
  for (ILint index = 0; index <= mipmaps; ++index) {
    ilBindImage(image);
    if (!ilActiveMipmap(static_cast<ILuint>(index))) return false;
    Level level;
    level.width = static_cast<unsigned>(ilGetInteger(IL_IMAGE_WIDTH));
    level.height = static_cast<unsigned>(ilGetInteger(IL_IMAGE_HEIGHT));
    level.rgba.resize(std::size_t(level.width) * level.height * 4);
    ilCopyPixels(0, 0, 0, level.width, level.height, 1, IL_RGBA, IL_UNSIGNED_BYTE,
                 level.rgba.data());
    levels.push_back(level);
  }
  ilDeleteImage(image);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s MONTAGE.png DDS...\n", argv[0]);
    return 2;
  }
  ilInit();
  std::vector<std::vector<Level>> rows;
  for (int i = 2; i < argc; ++i) {
    rows.emplace_back();
    if (!loadLevels(argv[i], rows.back())) {
      std::fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[i]);
      return 1;
    }
  }
  std::size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  const unsigned width = unsigned(columns) * (CELL + GAP) + GAP;
  const unsigned height = unsigned(rows.size()) * (CELL + GAP) + GAP;
  std::vector<unsigned char> montage(std::size_t(width) * height * 4, 255);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const Level& level = rows[r][c];
      for (unsigned y = 0; y < CELL; ++y) {
        for (unsigned x = 0; x < CELL; ++x) {
          const unsigned char* texel =
              &level.rgba[(std::size_t(y * level.height / CELL) * level.width +
                           x * level.width / CELL) * 4];
          const unsigned checker = ((x / 8 + y / 8) % 2) ? 200 : 255;
          unsigned char* out =
              &montage[(std::size_t(GAP + r * (CELL + GAP) + y) * width +
                        GAP + c * (CELL + GAP) + x) * 4];
          for (int k = 0; k < 3; ++k) {
            out[k] = static_cast<unsigned char>(
                (texel[k] * texel[3] + checker * (255 - texel[3]) + 127) / 255);
          }
          out[3] = 255;
        }
      }
    }
  }
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  ilTexImage(width, height, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, montage.data());
  ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
  std::remove(argv[1]);
  if (!ilSaveImage(argv[1])) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
