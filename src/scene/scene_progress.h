// The progress line of a long scene rewrite: kept up to date on a console's standard error, gone when the scene ends.
#ifndef VSC2DDS_SCENE_SCENE_PROGRESS_H_
#define VSC2DDS_SCENE_SCENE_PROGRESS_H_

#include <cstdint>
#include <string>

#include <zlib.h>

#include "common/progress_line.h"

struct SceneProgress {
  ProgressLine line;
  gzFile input = nullptr;      // whose compressed offset tells how far it is read
  std::uint64_t inputSize = 0; // the compressed size, 0 when unknown
};

// Returns the progress of a rewrite that reads `input`, opened from
// `inputPath`; enabled only when standard error is a terminal or a console.
SceneProgress startSceneProgress(const std::string& inputPath, gzFile input);

// Draws the line anew with `written` bytes of content written, once the
// rewrite has run for a second and at most four times a second: "hall.vsc.gz:
// 42 % read, 12.3 MB written". Does nothing when the progress is not enabled.
void updateSceneProgress(SceneProgress& progress, std::uint64_t written);

// Removes the line from the screen, if one is there; the next update draws it
// again. Called before every console line of the rewrite and at its end.
void eraseSceneProgress(SceneProgress& progress);

#endif  // VSC2DDS_SCENE_SCENE_PROGRESS_H_
