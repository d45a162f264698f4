// The faces of a loaded DevIL image taken into the tool's memory as 8-bit RGBA.
#ifndef VSC2DDS_TEXTURE_DEVIL_FACES_H_
#define VSC2DDS_TEXTURE_DEVIL_FACES_H_

#include <vector>

#include <IL/il.h>

#include "texture/rgba_image.h"

// Takes the top level of every face of DevIL image `image`, one face or the
// six of a cube map, into `faces` as one-level chains of 8-bit RGBA with the
// top row first, whatever type and orientation DevIL loaded (16-bit and
// floating-point texels, palettes). Levels below the top are not read. The
// image is converted in place and left bound. Returns false, with `faces`
// empty, when DevIL cannot convert the texels, the faces do not match, the
// image has depth or memory runs out.
bool readTopLevels(ILuint image, std::vector<MipChain>& faces);

#endif  // VSC2DDS_TEXTURE_DEVIL_FACES_H_
