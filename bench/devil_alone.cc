// DevIL alone: one image to DDS with the library calls the tool makes, and nothing of the tool's own.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>

// Takes one image through DevIL's global state: load, optional mipmaps, block format, save. Each
// call works on the image bound before it, so the order matters, and a failed load, mipmap build
// or save ends the run with status 1.
int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s IMAGE DDS DXT1|DXT3|DXT5 MIPMAPS(0|1)\n", argv[0]);
    return 2;
  }
  // Any name other than DXT1 or DXT3, a misspelling included, selects DXT5.
  const ILint format = std::strcmp(argv[3], "DXT1") == 0   ? IL_DXT1
                       : std::strcmp(argv[3], "DXT3") == 0 ? IL_DXT3
                                                          : IL_DXT5;
  ilInit();
  iluInit();
  ilutRenderer(ILUT_OPENGL);
  ilutEnable(ILUT_GL_USE_S3TC);
  ilSetInteger(IL_KEEP_DXTC_DATA, IL_TRUE);
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  if (!ilLoadImage(argv[1])) {
    std::fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[1]);
    return 1;
  }
  if (std::atoi(argv[4]) != 0 && !iluBuildMipmaps()) {
    std::fprintf(stderr, "%s: no mipmaps for %s\n", argv[0], argv[1]);
    return 1;
  }
  ilSetInteger(IL_DXTC_FORMAT, format);
  // By default DevIL does not save over an existing file.
  std::remove(argv[2]);
  if (!ilSaveImage(argv[2])) {
    std::fprintf(stderr, "%s: cannot save %s\n", argv[0], argv[2]);
    return 1;
  }
  ilDeleteImage(image);
  return 0;
}
