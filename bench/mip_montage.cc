// Mip montage: the levels of DDS files side by side, one row per file, over a checkerboard that shows transparency.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <IL/il.h>

namespace {

// Draws the mipmap levels of several DDS files into one image, a row for each file and a column
// for each level kept. The levels are first read through DevIL as RGBA and cut to the requested
// range, because the canvas can be sized only when the longest row is known. Each level is then
// sampled into a square cell, blended over the checkerboard, and the finished canvas goes back to
// DevIL to be saved.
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
  // IL_NUM_MIPMAPS leaves out the top level, hence the inclusive bound: 7 mipmaps give 8 levels.
  for (ILint index = 0; index <= mipmaps; ++index) {
    // ilActiveMipmap counts from the current level, so binding again returns to the top before
    // index is applied.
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

// With --alpha-test a texel shows where its alpha is at least 128, as an
// alpha test draws a cut-out, rather than blended; --levels FIRST LAST
// keeps those levels alone.
int main(int argc, char** argv) {
  bool alphaTest = false;
  // The largest size_t stands for no upper limit.
  std::size_t firstLevel = 0, lastLevel = ~std::size_t(0);
  int at = 1;
  for (; at < argc && argv[at][0] == '-'; ++at) {
    if (std::strcmp(argv[at], "--alpha-test") == 0) {
      alphaTest = true;
    } else if (std::strcmp(argv[at], "--levels") == 0 && at + 2 < argc) {
      firstLevel = std::strtoul(argv[at + 1], nullptr, 10);
      lastLevel = std::strtoul(argv[at + 2], nullptr, 10);
      at += 2;
    } else {
      break;
    }
  }
  if (argc - at < 2) {
    std::fprintf(stderr, "usage: %s [--alpha-test] [--levels FIRST LAST] MONTAGE.png DDS...\n",
                 argv[0]);
    return 2;
  }
  const char* montagePath = argv[at];
  ilInit();
  std::vector<std::vector<Level>> rows;
  for (int i = at + 1; i < argc; ++i) {
    rows.emplace_back();
    if (!loadLevels(argv[i], rows.back())) {
      std::fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[i]);
      return 1;
    }
    std::vector<Level>& levels = rows.back();
    // The tail goes first, while indexes still count from the file's top level: of 10 levels,
    // --levels 2 4 keeps 5 and then drops 2, leaving levels 2, 3 and 4. Comparing size - 1 avoids
    // lastLevel + 1, which would wrap to 0 at the default.
    if (!levels.empty() && levels.size() - 1 > lastLevel) levels.resize(lastLevel + 1);
    // A FIRST beyond the last level empties the row instead of erasing past its end.
    levels.erase(levels.begin(), levels.begin() + std::min(firstLevel, levels.size()));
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
          // Nearest texel by integer division: in a level 4 wide, x from 0 to 31 reads column 0
          // and x = 32 reads column 1.
          const unsigned char* texel =
              &level.rgba[(std::size_t(y * level.height / CELL) * level.width +
                           x * level.width / CELL) * 4];
          const unsigned checker = ((x / 8 + y / 8) % 2) ? 200 : 255;
          unsigned char* out =
              &montage[(std::size_t(GAP + r * (CELL + GAP) + y) * width +
                        GAP + c * (CELL + GAP) + x) * 4];
          const unsigned alpha = alphaTest ? (texel[3] >= 128 ? 255 : 0) : texel[3];
          for (int k = 0; k < 3; ++k) {
            // Adding 127 rounds to nearest: colour 100 at alpha 128 over checker 200 sums to
            // 38200, which gives 150 where plain division would give 149.
            out[k] = static_cast<unsigned char>(
                (texel[k] * alpha + checker * (255 - alpha) + 127) / 255);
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
  // This applies to the image ilTexImage has just defined, so it must follow that call; the
  // montage's first row is its top.
  ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
  std::remove(montagePath);
  if (!ilSaveImage(montagePath)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], montagePath);
    return 1;
  }
  return 0;
}
