// What the benchmark's programs share: an image loaded as the tool or as DevIL loads it, and the least time of a few runs.
#include "bench_image.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <IL/il.h>

#include "decode/devil_faces.h"

namespace {

// DevIL's load calls take no image argument and work on whichever image is bound, so the new image
// is left bound for the caller's next load.
ILuint boundNewImage() {
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  return image;
}

}  // namespace

bool loadDevilTopLevels(const char* path, std::vector<MipChain>& faces) {
  const ILuint image = boundNewImage();
  return ilLoadImage(path) && readTopLevels(image, faces);
}

bool loadAsTheToolDoes(const char* path, LoadedImage& loaded) {
  ILuint image = boundNewImage();
  return loadCheckedImage(path, image, loaded) && !loaded.faces.empty();
}

bool loadTopLevel(const char* path, RgbaImage& top) {
  std::vector<MipChain> faces;
  // Both emptiness checks guard `faces[0][0]`: a DevIL load that reports success but yields no
  // face or no level also falls through to the tool's loader.
  if (loadDevilTopLevels(path, faces) && !faces.empty() && !faces[0].empty()) {
    top = std::move(faces[0][0]);
    return true;
  }
  LoadedImage loaded;
  if (!loadAsTheToolDoes(path, loaded)) return false;
  const LevelView& view = loaded.faces[0];
  readRows(view, 0, view.height, top);
  return true;
}

double leastSeconds(int runs, const std::function<void()>& run) {
  // A start far above a real run's time, so the first run replaces it; with `runs` at zero or
  // below, 1e30 itself is returned.
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}
