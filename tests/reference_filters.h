// Test and bench helper: the references the tool's filters are held to, in doubles: the sRGB curve and the 2x2 box.
#ifndef VSC2DDS_TESTS_REFERENCE_FILTERS_H_
#define VSC2DDS_TESTS_REFERENCE_FILTERS_H_

#include "test_images.h"

// The sRGB curve, in doubles: an encoded value (0 to 255) as light (0 to 1),
// and back (not rounded, nor held to 0 to 255).
double srgbToLinear(double encoded);
double linearToSrgb(double light);

// The 2x2 box average of a level with even sides, colour weighted by alpha:
// the reference for a filtered mipmap level. With `linearLight` the colour
// is averaged as the light it stands for (the sRGB curve) and encoded
// again, as a colour texture's levels are. An odd last row or column is
// left out.
ImageLevel boxHalf(const ImageLevel& level, bool linearLight = false);

#endif  // VSC2DDS_TESTS_REFERENCE_FILTERS_H_
