// The phases of one conversion timed apart: the load, the top level's blocks, the mip filter, the lower levels' blocks and the write.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <IL/il.h>

#include "bc/dxt_blocks.h"
#include "common/replace_file.h"
#include "encode/encode_texture.h"
#include "decode/load_image.h"
#include "format/dds_format.h"
#include "common/thread_bands.h"
#include "image/mipmaps.h"

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The blocks of `level` in bands, as the converter makes them.
void blocksOf(const LevelView& level, DxtFormat format, unsigned threads, unsigned char* out) {
  const std::size_t rowBytes = dxtLevelSize(level.width, 1, format);
  runInBands(blocksAcross(level.height), threads, 8, [&](std::size_t first, std::size_t end) {
    BlockRowOptions options;
    options.format = format;
    compressDxtBlockRows(level, static_cast<unsigned>(first), static_cast<unsigned>(end),
                         out + first * rowBytes, options);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s IMAGE DXT1|DXT3|DXT5 THREADS\n", argv[0]);
    return 2;
  }
  const std::string format = argv[2];
  const DxtFormat dxt = format == "DXT1" ? DxtFormat::Dxt1 : format == "DXT3" ? DxtFormat::Dxt3
                                                                            : DxtFormat::Dxt5;
  const unsigned threads = static_cast<unsigned>(std::atoi(argv[3]));
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  auto start = std::chrono::steady_clock::now();
  LoadedImage loaded;
  if (!loadCheckedImage(argv[1], image, loaded) || loaded.faces.size() != 1) {
    std::fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[1]);
    return 1;
  }
  const double load = secondsSince(start);
  const LevelView& top = loaded.faces[0];
  FileBytes dds(dds::FILE_HEADER_SIZE + dxtLevelSize(top.width, top.height, dxt) * 2);
  start = std::chrono::steady_clock::now();
  blocksOf(top, dxt, threads, dds.data() + dds::FILE_HEADER_SIZE);
  const double topBlocks = secondsSince(start);
  // The filter from a copy of the top, which the converter reads in place,
  // and whose second level it filters with the top's block rows.
  MipChain chain(1);
  readRows(top, 0, top.height, chain[0]);
  start = std::chrono::steady_clock::now();
  buildMipChain(chain, threads);
  const double filter = secondsSince(start);
  start = std::chrono::steady_clock::now();
  for (std::size_t level = 1; level < chain.size(); ++level) {
    blocksOf(viewOf(chain[level]), dxt, threads, dds.data() + dds::FILE_HEADER_SIZE);
  }
  const double lowerBlocks = secondsSince(start);
  start = std::chrono::steady_clock::now();
  const std::string target = std::string(argv[1]) + "-phases.dds";
  if (!writeFileReplacing(target, dds.data(), dds.size())) return 1;
  const double write = secondsSince(start);
  std::remove(target.c_str());
  std::printf("load %.3f top-blocks %.3f mip-filter %.3f lower-blocks %.3f write %.3f\n", load,
              topBlocks, filter, lowerBlocks, write);
  return 0;
}
