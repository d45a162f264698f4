// Alpha-test coverage level by level: DevIL alone, the plain box filter and the tool's chain, each decoded as hardware decodes it.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <IL/il.h>
#include <IL/ilu.h>
#include <squish.h>

#include "common/replace_file.h"
#include "encode/dds_header.h"
#include "reference_encoder.h"
#include "decode/devil_faces.h"
#include "bc/dxt_blocks.h"
#include "decode/load_image.h"
#include "format/dds_format.h"
#include "encode/encode_texture.h"
#include "image/coverage.h"
#include "image/mipmaps.h"

namespace {

double coverageOf(const std::vector<unsigned char>& rgba) {
  std::size_t shown = 0;
  for (std::size_t i = 3; i < rgba.size(); i += 4) shown += rgba[i] >= ALPHA_TEST_REFERENCE;
  return rgba.empty() ? 0 : double(shown) / double(rgba.size() / 4);
}

// DevIL alone: its mipmaps and its blocks in `dds`, read back by its own
// DDS loader.
bool devilCoverage(const char* path, DxtFormat format, const std::string& dds,
                   std::vector<double>& coverage) {
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  if (!ilLoadImage(path) || !iluBuildMipmaps()) return false;
  ilSetInteger(IL_DXTC_FORMAT, format == DxtFormat::Dxt1 ? IL_DXT1 : IL_DXT5);
  std::remove(dds.c_str());
  if (!ilSaveImage(dds.c_str())) return false;
  ilDeleteImage(image);
  ilGenImages(1, &image);
  ilBindImage(image);
  if (!ilLoadImage(dds.c_str())) return false;
  const ILint mipmaps = ilGetInteger(IL_NUM_MIPMAPS);
  for (ILint index = 0; index <= mipmaps; ++index) {
    ilBindImage(image);
    if (!ilActiveMipmap(static_cast<ILuint>(index))) return false;
    const ILint width = ilGetInteger(IL_IMAGE_WIDTH), height = ilGetInteger(IL_IMAGE_HEIGHT);
    std::vector<unsigned char> rgba(std::size_t(width) * height * 4);
    ilCopyPixels(0, 0, 0, width, height, 1, IL_RGBA, IL_UNSIGNED_BYTE, rgba.data());
    coverage.push_back(coverageOf(rgba));
  }
  ilDeleteImage(image);
  return true;
}

// The levels of a DDS file of one face, the sizes of `chain`, decoded by
// libsquish.
std::vector<double> decodedCoverage(const std::vector<unsigned char>& dds, const MipChain& chain,
                                    DxtFormat format) {
  std::vector<double> coverage;
  const int flags = format == DxtFormat::Dxt1 ? squish::kDxt1 : squish::kDxt5;
  const unsigned char* blocks = dds.data() + dds::FILE_HEADER_SIZE;
  for (const RgbaImage& level : chain) {
    std::vector<unsigned char> rgba(level.texels.size());
    squish::DecompressImage(rgba.data(), int(level.width), int(level.height), blocks, flags);
    blocks += dxtLevelSize(level.width, level.height, format);
    coverage.push_back(coverageOf(rgba));
  }
  return coverage;
}

void printRow(const char* image, const char* format, const char* contender,
              const std::vector<double>& coverage, const MipChain& sizes) {
  std::printf("%s\t%s\t%s", image, format, contender);
  double drift = 0;
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    std::printf("\t%.3f", coverage[i]);
    if (i > 0 && sizes[i].width >= 8 && sizes[i].height >= 8) {
      drift = std::fmax(drift, std::fabs(coverage[i] - coverage[0]));
    }
  }
  std::printf("\tdrift %.3f\n", drift);
}



}  // namespace

// Prints one tab-separated row per contender: the image, the format, the
// contender, the coverage of every level from the top, and the largest
// drift from the top level's over the levels of at least 8x8 texels. The
// three DDS files are left as PREFIX-devil.dds, PREFIX-box.dds and
// PREFIX-kept.dds.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s IMAGE DXT1|DXT5 PREFIX\n", argv[0]);
    return 2;
  }
  const std::string prefix = argv[3];
  const DxtFormat format = std::strcmp(argv[2], "DXT1") == 0 ? DxtFormat::Dxt1 : DxtFormat::Dxt5;
  ilInit();
  iluInit();
  std::vector<double> devil;
  if (!devilCoverage(argv[1], format, prefix + "-devil.dds", devil)) {
    std::fprintf(stderr, "%s: DevIL cannot convert %s\n", argv[0], argv[1]);
    return 1;
  }
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  LoadedImage loaded;
  std::vector<MipChain> box(1, MipChain(1));
  if (!loadCheckedImage(argv[1], image, loaded) || loaded.faces.size() != 1) {
    std::fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[1]);
    return 1;
  }
  readRows(loaded.faces[0], 0, loaded.faces[0].height, box[0][0]);
  // The tool's own encoding, and the plain box chain's blocks beside it.
  FileBytes kept;
  std::vector<unsigned char> plain;
  if (encodeTexture({viewOf(box[0][0])}, true, format, kept) != Encoded::Done ||
      !buildMipChain(box[0]) || !encodeDds(box, format, plain)) {
    return 1;
  }
  const std::string name = std::strrchr(argv[1], '/') ? std::strrchr(argv[1], '/') + 1 : argv[1];
  printRow(name.c_str(), argv[2], "DevIL alone", devil, box[0]);
  printRow(name.c_str(), argv[2], "box filter", decodedCoverage(plain, box[0], format), box[0]);
  printRow(name.c_str(), argv[2], "vsc2dds", decodedCoverage(std::vector<unsigned char>(kept.begin(), kept.end()), box[0], format), box[0]);
  if (!writeFileReplacing(prefix + "-box.dds", plain.data(), plain.size()) ||
      !writeFileReplacing(prefix + "-kept.dds", kept.data(), kept.size())) {
    std::fprintf(stderr, "%s: cannot write %s-*.dds\n", argv[0], argv[3]);
    return 1;
  }
  return 0;
}
