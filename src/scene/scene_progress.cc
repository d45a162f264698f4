// The progress line of a long scene rewrite: kept up to date on a console's standard error, gone when the scene ends.
#include "scene/scene_progress.h"

#include <algorithm>
#include <cstdio>

#include "common/files.h"

SceneProgress startSceneProgress(const std::string& inputPath, gzFile input) {
  SceneProgress progress;
  progress.line = startProgressLine(inputPath);
  if (input == nullptr) progress.line.enabled = false;
  if (!progress.line.enabled) return progress;
  progress.input = input;
  // The size of the input, asked by the same name it was opened by
  // (fileSizeOf widens it as openReadDescriptor does on Windows).
  std::uint64_t size = 0;
  if (fileSizeOf(inputPath, size)) progress.inputSize = size;
  return progress;
}

void updateSceneProgress(SceneProgress& progress, std::uint64_t written) {
  if (!progressLineIsDue(progress.line)) return;
  std::string counts;
  const z_off_t offset = gzoffset(progress.input);
  if (progress.inputSize > 0 && offset >= 0) {
    const std::uint64_t percent =
        std::min<std::uint64_t>(100, std::uint64_t(offset) * 100 / progress.inputSize);
    counts += std::to_string(percent) + " % read, ";
  }
  char megabytes[32];
  std::snprintf(megabytes, sizeof megabytes, "%.1f MB written", written / 1e6);
  drawProgressLine(progress.line, counts + megabytes);
}

void eraseSceneProgress(SceneProgress& progress) { eraseProgressLine(progress.line); }
