// Mipmap chains of cut-outs: each level keeps the top level's alpha-test coverage.
#ifndef VSC2DDS_IMAGE_COVERAGE_H_
#define VSC2DDS_IMAGE_COVERAGE_H_

#include <vector>

#include "format/block_format.h"
#include "image/level_view.h"
#include "image/rgba_image.h"

// The alpha from which an alpha test shows a texel, and DXT1 keeps it opaque.
const unsigned char ALPHA_TEST_REFERENCE = 128;

// Returns true when a texture of the top levels `tops` is drawn with an
// alpha test at `format`: always at DXT1, whose alpha is one bit, and at
// DXT3 and DXT5 where every texel of every top level has alpha 0 or 255.
bool isCutOut(const std::vector<LevelView>& tops, DxtFormat format);

// Returns the share of the texels of `level` whose alpha is at least
// ALPHA_TEST_REFERENCE.
double alphaCoverage(const LevelView& level);

// Scales the alpha of `level`, a level below the top, clamped to 255, so
// that as many of its texels reach ALPHA_TEST_REFERENCE as `coverage` (the
// top level's) gives its size, rounded. Where texels of one alpha stand at the
// threshold and only some of them may pass, they pass in the order of an
// ordered dither and the others end just below the reference. A level that
// already shows that many keeps its alpha.
void keepAlphaCoverage(RgbaImage& level, double coverage);

#endif  // VSC2DDS_IMAGE_COVERAGE_H_
