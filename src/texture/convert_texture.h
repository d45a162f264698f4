// Texture conversion: one image file turned into a DXT-compressed DDS texture beside it.
#ifndef VSC2DDS_TEXTURE_CONVERT_TEXTURE_H_
#define VSC2DDS_TEXTURE_CONVERT_TEXTURE_H_

#include <string>

// Loads the image at `path`, asks whether to build mipmaps and which DXT
// compression to use, and writes the DDS file at ddsName(path). Prints exactly
// one line with the outcome. A file at the target is replaced only by a
// complete new texture; on every failure it is left as it was.
void convertTexture(std::string path);

#endif  // VSC2DDS_TEXTURE_CONVERT_TEXTURE_H_
