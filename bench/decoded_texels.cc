// The texels the tool encodes for one image file, written raw (8-bit RGBA, the top row first) for comparison with other decoders.
#include <cstdio>

#include "bench_image.h"
#include "image/level_view.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IMAGE TEXELS\n", argv[0]);
    return 2;
  }
  LoadedImage loaded;
  if (!loadAsTheToolDoes(argv[1], loaded)) {
    std::printf("refused\n");
    return 1;
  }
  const LevelView& top = loaded.faces[0];
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) return 1;
  RgbaImage row;
  bool written = true;
  for (unsigned y = 0; y < top.height && written; ++y) {
    readRows(top, y, 1, row);
    written = std::fwrite(row.texels.data(), 1, row.texels.size(), out) == row.texels.size();
  }
  if (std::fclose(out) != 0 || !written) return 1;
  std::printf("%u %u\n", top.width, top.height);
  return 0;
}
