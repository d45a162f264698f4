// Test and bench helper: the references the tool's filters are held to, in doubles: the sRGB curve and the 2x2 box.
#include "reference_filters.h"

#include <cmath>
#include <cstddef>

// Takes 0..255 and returns light in 0..1: 255 gives 1, and 128 about 0.216.
double srgbToLinear(double encoded) {
  const double v = encoded / 255;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The inverse curve, scaled back to 0..255 and left unrounded for the caller.
double linearToSrgb(double light) {
  const double v = light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
  return 255 * v;
}

// Averages each 2x2 block, weighting colour by alpha so that transparent texels do not tint the
// result. An odd last row or column is dropped, and a side of 1 gives an empty image.
ImageLevel boxHalf(const ImageLevel& level, bool linearLight) {
  ImageLevel half;
  half.width = level.width / 2;
  half.height = level.height / 2;
  half.rgba.resize(std::size_t(half.width) * half.height * 4);
  for (unsigned y = 0; y < half.height; ++y) {
    for (unsigned x = 0; x < half.width; ++x) {
      double alpha = 0, colour[3] = {0, 0, 0};
      for (unsigned dy = 0; dy < 2; ++dy) {
        for (unsigned dx = 0; dx < 2; ++dx) {
          const unsigned char* texel =
              &level.rgba[((2 * y + dy) * level.width + 2 * x + dx) * 4];
          alpha += texel[3];
          for (int c = 0; c < 3; ++c) {
            // One opaque texel of 200 among three of alpha 0 keeps the colour 200, while alpha
            // becomes 255 / 4, rounded to 64.
            colour[c] += (linearLight ? srgbToLinear(texel[c]) : double(texel[c])) * texel[3];
          }
        }
      }
      unsigned char* out = &half.rgba[(y * half.width + x) * 4];
      for (int c = 0; c < 3; ++c) {
        // A wholly transparent block has no weight to divide by, so it becomes black.
        const double mean = alpha > 0 ? colour[c] / alpha : 0;
        out[c] = static_cast<unsigned char>(std::lround(linearLight ? linearToSrgb(mean) : mean));
      }
      out[3] = static_cast<unsigned char>(std::lround(alpha / 4));
    }
  }
  return half;
}
