// Filtered mipmaps: every level the alpha-weighted area average of the level above.
#include "texture/mipmaps.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace {

// The source texels that one target texel covers along one axis, with the
// fraction of the target texel that each of them fills.
struct Taps {
  std::vector<unsigned> first;   // per target texel: its first source texel
  std::vector<unsigned> offset;  // per target texel, and one past the last
  std::vector<float> weight;
};

Taps areaTaps(unsigned sourceSize, unsigned targetSize) {
  Taps taps;
  taps.first.reserve(targetSize);
  taps.offset.reserve(targetSize + 1);
  taps.offset.push_back(0);
  for (unsigned t = 0; t < targetSize; ++t) {
    // Target texel t covers [t * sourceSize, (t + 1) * sourceSize) and source
    // texel s covers [s * targetSize, (s + 1) * targetSize), both in units of
    // 1/targetSize of a source texel, so the overlaps are whole numbers.
    const std::uint64_t low = std::uint64_t(t) * sourceSize;
    const std::uint64_t high = low + sourceSize;
    const unsigned first = static_cast<unsigned>(low / targetSize);
    const unsigned last = static_cast<unsigned>((high - 1) / targetSize);
    taps.first.push_back(first);
    for (unsigned s = first; s <= last; ++s) {
      const std::uint64_t begin =
          std::max<std::uint64_t>(low, std::uint64_t(s) * targetSize);
      const std::uint64_t end =
          std::min<std::uint64_t>(high, std::uint64_t(s + 1) * targetSize);
      taps.weight.push_back(float(end - begin) / float(sourceSize));
    }
    taps.offset.push_back(static_cast<unsigned>(taps.weight.size()));
  }
  return taps;
}

unsigned char rounded(float value) {
  return static_cast<unsigned char>(std::min(255.0f, value + 0.5f));
}

// The common case of exact halving: every target texel is a 2x2 box.
void halveLevel(const unsigned char* source, unsigned sourceWidth,
                unsigned char* target, unsigned targetWidth,
                unsigned targetHeight) {
  const std::size_t stride = std::size_t(sourceWidth) * 4;
  for (unsigned y = 0; y < targetHeight; ++y) {
    const unsigned char* top = source + 2 * y * stride;
    const unsigned char* bottom = top + stride;
    unsigned char* out = target + std::size_t(y) * targetWidth * 4;
    for (unsigned x = 0; x < targetWidth; ++x, top += 8, bottom += 8, out += 4) {
      const unsigned alpha = top[3] + top[7] + bottom[3] + bottom[7];
      for (int c = 0; c < 3; ++c) {
        if (alpha > 0) {
          const unsigned weighted = top[c] * top[3] + top[c + 4] * top[7] +
                                    bottom[c] * bottom[3] +
                                    bottom[c + 4] * bottom[7];
          out[c] = static_cast<unsigned char>((2 * weighted + alpha) / (2 * alpha));
        } else {
          out[c] = static_cast<unsigned char>(
              (top[c] + top[c + 4] + bottom[c] + bottom[c + 4] + 2) / 4);
        }
      }
      out[3] = static_cast<unsigned char>((alpha + 2) / 4);
    }
  }
}

}  // namespace

void filterLevel(const unsigned char* source, unsigned sourceWidth,
                 unsigned sourceHeight, unsigned char* target,
                 unsigned targetWidth, unsigned targetHeight) {
  if (sourceWidth == 2 * targetWidth && sourceHeight == 2 * targetHeight) {
    halveLevel(source, sourceWidth, target, targetWidth, targetHeight);
    return;
  }
  const Taps columns = areaTaps(sourceWidth, targetWidth);
  const Taps rows = areaTaps(sourceHeight, targetHeight);
  const std::size_t stride = std::size_t(sourceWidth) * 4;
  for (unsigned y = 0; y < targetHeight; ++y) {
    const unsigned char* firstRow = source + rows.first[y] * stride;
    const unsigned rowTaps = rows.offset[y + 1] - rows.offset[y];
    const float* rowWeights = rows.weight.data() + rows.offset[y];
    for (unsigned x = 0; x < targetWidth; ++x) {
      const unsigned char* corner = firstRow + std::size_t(columns.first[x]) * 4;
      const unsigned columnTaps = columns.offset[x + 1] - columns.offset[x];
      const float* columnWeights = columns.weight.data() + columns.offset[x];
      float alpha = 0;
      float weighted[3] = {0, 0, 0};  // colour times alpha
      for (unsigned i = 0; i < rowTaps; ++i) {
        const unsigned char* texel = corner + i * stride;
        for (unsigned j = 0; j < columnTaps; ++j, texel += 4) {
          const float coverage = rowWeights[i] * columnWeights[j] * texel[3];
          alpha += coverage;
          weighted[0] += coverage * texel[0];
          weighted[1] += coverage * texel[1];
          weighted[2] += coverage * texel[2];
        }
      }
      unsigned char* out = target + (std::size_t(y) * targetWidth + x) * 4;
      if (alpha > 0) {
        for (int c = 0; c < 3; ++c) out[c] = rounded(weighted[c] / alpha);
      } else {
        // Transparent throughout: no colour is seen, keep the plain average.
        float plain[3] = {0, 0, 0};
        for (unsigned i = 0; i < rowTaps; ++i) {
          const unsigned char* texel = corner + i * stride;
          for (unsigned j = 0; j < columnTaps; ++j, texel += 4) {
            const float weight = rowWeights[i] * columnWeights[j];
            for (int c = 0; c < 3; ++c) plain[c] += weight * texel[c];
          }
        }
        for (int c = 0; c < 3; ++c) out[c] = rounded(plain[c]);
      }
      out[3] = rounded(alpha);
    }
  }
}

namespace {

// Filters each level from the one above, in DevIL's own buffers: the levels
// are separate allocations that stay in place while another level is bound.
bool isRgba8() {
  return ilGetInteger(IL_IMAGE_FORMAT) == IL_RGBA &&
         ilGetInteger(IL_IMAGE_TYPE) == IL_UNSIGNED_BYTE;
}

bool refillLevels(ILuint image) {
  ilBindImage(image);
  if (!isRgba8()) return true;
  const ILint levels = ilGetInteger(IL_NUM_MIPMAPS);
  const ILubyte* above = nullptr;
  unsigned aboveWidth = 0;
  unsigned aboveHeight = 0;
  for (ILint index = 0; index <= levels; ++index) {
    // The active level stays selected, so each level is reached from the
    // top again.
    ilBindImage(image);
    if (!ilActiveMipmap(static_cast<ILuint>(index))) return false;
    const unsigned width = static_cast<unsigned>(ilGetInteger(IL_IMAGE_WIDTH));
    const unsigned height = static_cast<unsigned>(ilGetInteger(IL_IMAGE_HEIGHT));
    ILubyte* data = ilGetData();
    if (data == nullptr || !isRgba8() || ilGetInteger(IL_IMAGE_DEPTH) != 1 || width == 0 || height == 0 ||
        (index > 0 && (width > aboveWidth || height > aboveHeight))) {
      return false;
    }
    if (index > 0) {
      filterLevel(above, aboveWidth, aboveHeight, data, width, height);
    }
    above = data;
    aboveWidth = width;
    aboveHeight = height;
  }
  return true;
}

}  // namespace

bool filterMipmaps(ILuint image) {
  bool filtered = false;
  try {
    filtered = refillLevels(image);
  } catch (const std::bad_alloc&) {
    filtered = false;
  }
  ilBindImage(image);
  return filtered;
}
