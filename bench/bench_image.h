// What the benchmark's programs share: an image loaded as the tool or as DevIL loads it, and the least time of a few runs.
#ifndef VSC2DDS_BENCH_BENCH_IMAGE_H_
#define VSC2DDS_BENCH_BENCH_IMAGE_H_

#include <functional>
#include <vector>

#include "decode/load_image.h"
#include "image/rgba_image.h"

// Starts DevIL and loads `path` with DevIL's own loader into `faces`, the
// top level of each face. Returns false where DevIL cannot load it.
bool loadDevilTopLevels(const char* path, std::vector<MipChain>& faces);

// Loads the top level of `path`'s first face into `top` as 8-bit RGBA: by
// DevIL's own loader, or as the tool loads it where DevIL cannot (WebP,
// OpenEXR). Returns false where neither loads it.
bool loadTopLevel(const char* path, RgbaImage& top);

// Starts DevIL and loads `path` as the tool does (loadCheckedImage) into
// `loaded`. Returns false where the tool refuses it or holds no face.
bool loadAsTheToolDoes(const char* path, LoadedImage& loaded);

// The least wall time, in seconds, of `runs` runs of `run`.
double leastSeconds(int runs, const std::function<void()>& run);

#endif  // VSC2DDS_BENCH_BENCH_IMAGE_H_
