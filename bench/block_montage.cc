// Block montage: a crop of an image beside the same crop decoded from two DXT1 files, magnified so that the blocks show.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <IL/il.h>
#include <squish.h>

namespace {

// Counted in output pixels, so the gap stays the same at every magnification.
const unsigned GAP = 4;

// Rows are packed without padding, so texel (x, y) starts at (y * width + x) * 4.
struct Picture {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgba;  // rows from the top
};

bool loadSource(const char* path, Picture& picture) {
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  if (!ilLoadImage(path)) return false;
  ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
  picture.width = static_cast<unsigned>(ilGetInteger(IL_IMAGE_WIDTH));
  picture.height = static_cast<unsigned>(ilGetInteger(IL_IMAGE_HEIGHT));
  picture.rgba.resize(std::size_t(picture.width) * picture.height * 4);
  const bool upperLeft = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_UPPER_LEFT;
  // DevIL converts to RGBA bytes here whatever the file's own format, which is why the buffer
  // holds four bytes a texel.
  ilCopyPixels(0, 0, 0, picture.width, picture.height, 1, IL_RGBA, IL_UNSIGNED_BYTE,
               picture.rgba.data());
  ilDeleteImage(image);
  if (!upperLeft) {
    const std::size_t row = std::size_t(picture.width) * 4;
    for (unsigned y = 0; y < picture.height / 2; ++y) {
      std::swap_ranges(picture.rgba.begin() + y * row, picture.rgba.begin() + (y + 1) * row,
                       picture.rgba.begin() + (picture.height - 1 - y) * row);
    }
  }
  return true;
}

// Decodes the top level of a DXT1 DDS file as graphics hardware does.
bool decodeDxt1(const char* path, unsigned width, unsigned height, Picture& picture) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
  // A DXT1 block takes 8 bytes for 4x4 texels, and a partial block counts whole: 10x6 texels make
  // 3 * 2 blocks, 48 bytes.
  const std::size_t blocks = std::size_t((width + 3) / 4) * ((height + 3) / 4) * 8;
  // The first 128 bytes are the DDS signature and header, skipped unread, so the caller's size
  // must be the file's own. A file that did not open gives no bytes and fails here too.
  if (bytes.size() < 128 + blocks) return false;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(std::size_t(width) * height * 4);
  squish::DecompressImage(picture.rgba.data(), int(width), int(height), bytes.data() + 128,
                          squish::kDxt1);
  return true;
}

// Dividing the target position by the scale repeats each texel: at scale 8, target columns 0 to 7
// all read texel x0. The crop must lie inside the source and the pasted square inside `out`, as
// neither is tested here.
void paste(const Picture& source, unsigned x0, unsigned y0, unsigned size, unsigned scale,
           Picture& out, unsigned left) {
  for (unsigned y = 0; y < size * scale; ++y) {
    for (unsigned x = 0; x < size * scale; ++x) {
      const unsigned char* texel =
          &source.rgba[((std::size_t(y0) + y / scale) * source.width + x0 + x / scale) * 4];
      unsigned char* target = &out.rgba[(std::size_t(y) * out.width + left + x) * 4];
      // Alpha is dropped, so that transparent texels show their stored colour too.
      std::copy(texel, texel + 3, target);
      target[3] = 255;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr, "usage: %s OUT.png SOURCE DEVIL.dds TOOL.dds X Y SIZE SCALE\n", argv[0]);
    return 2;
  }
  const unsigned x = std::atoi(argv[5]), y = std::atoi(argv[6]), size = std::atoi(argv[7]),
                 scale = std::atoi(argv[8]);
  ilInit();
  Picture source, devil, tool;
  // The source is loaded first because the DXT1 files are decoded at its size and the crop is held
  // against it.
  if (!loadSource(argv[2], source) || !decodeDxt1(argv[3], source.width, source.height, devil) ||
      !decodeDxt1(argv[4], source.width, source.height, tool) || x + size > source.width ||
      y + size > source.height) {
    std::fprintf(stderr, "%s: cannot read the inputs, or the crop lies outside\n", argv[0]);
    return 1;
  }
  Picture out;
  // With size 32 and scale 8 the montage is 776 by 256 pixels, and its columns start at 0, 260 and
  // 520.
  out.width = 3 * size * scale + 2 * GAP;
  out.height = size * scale;
  // The gaps are never pasted over, so this fill leaves them opaque white.
  out.rgba.assign(std::size_t(out.width) * out.height * 4, 255);
  const Picture* columns[] = {&source, &devil, &tool};
  for (unsigned i = 0; i < 3; ++i) paste(*columns[i], x, y, size, scale, out, i * (size * scale + GAP));
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  ilTexImage(out.width, out.height, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, out.rgba.data());
  // The rows were written top first, and DevIL has to know it to save the picture upright.
  ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
  // Without this DevIL refuses to save over an existing file.
  ilEnable(IL_FILE_OVERWRITE);
  if (!ilSaveImage(argv[1])) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
