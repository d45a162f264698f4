// The faces of a loaded DevIL image, seen in DevIL's memory or taken into the tool's as 8-bit RGBA.
#ifndef VSC2DDS_DECODE_DEVIL_FACES_H_
#define VSC2DDS_DECODE_DEVIL_FACES_H_

#include <vector>

#include <IL/il.h>

#include "image/level_view.h"
#include "image/rgba_image.h"

// Puts into `faces` a view of the top level of every face of DevIL image
// `image`, one face or the six of a cube map, in DevIL's own memory: 8-bit
// RGB, BGR, RGBA or BGRA as DevIL loaded it, every other type and layout
// (16-bit and floating-point texels, palettes, luminance) converted in
// place to 8-bit RGBA first. Levels below the top are not read. The views
// hold while the image is neither changed nor deleted; it is left bound.
// Returns false, with `faces` empty, when DevIL cannot convert the texels,
// the faces do not match or the image has depth.
bool viewTopLevels(ILuint image, std::vector<LevelView>& faces);

// Does the same and copies each top level into `faces` as a one-level
// chain of 8-bit RGBA with the top row first; false also when memory runs
// out. The converter never copies; the tests and the benchmark's probes
// compare DevIL's own texels with it.
bool readTopLevels(ILuint image, std::vector<MipChain>& faces);

#endif  // VSC2DDS_DECODE_DEVIL_FACES_H_
