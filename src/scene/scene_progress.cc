// The progress line of a long scene rewrite: kept up to date on a console's standard error, gone when the scene ends.
#include "scene/scene_progress.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/console.h"
#include "common/path_name.h"

namespace {

const auto QUIET_START = std::chrono::seconds(1);
const auto REDRAW_INTERVAL = std::chrono::milliseconds(250);
const std::size_t MAX_WIDTH = 79;  // characters, in a console of 80 columns

// The line drawn over the previous one: "hall.vsc.gz: 42 % read, 12.3 MB written".
// It must fit one row of the narrowest console, or a carriage return would
// go back to the start of its second row only; a long name loses its start.
std::string progressText(const SceneProgress& progress, std::uint64_t written) {
  std::string counts;
  const z_off_t offset = gzoffset(progress.input);
  if (progress.inputSize > 0 && offset >= 0) {
    const std::uint64_t percent =
        std::min<std::uint64_t>(100, std::uint64_t(offset) * 100 / progress.inputSize);
    counts += std::to_string(percent) + " % read, ";
  }
  char megabytes[32];
  std::snprintf(megabytes, sizeof megabytes, "%.1f MB written", written / 1e6);
  counts = ": " + counts + megabytes;
  std::string name = progress.name;
  if (name.size() + counts.size() > MAX_WIDTH) {
    std::size_t cut = name.size() + counts.size() + 3 - MAX_WIDTH;
    // Not inside a UTF-8 sequence.
    while (cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) ++cut;
    name = "..." + name.substr(std::min(cut, name.size()));
  }
  return name + counts;
}

}  // namespace

SceneProgress startSceneProgress(const std::string& inputPath, gzFile input) {
  SceneProgress progress;
  progress.enabled = standardErrorIsConsole() && input != nullptr;
  if (!progress.enabled) return progress;
  progress.name = fileNamePart(inputPath);
  progress.input = input;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(inputPath, error);
  if (!error) progress.inputSize = size;
  progress.start = std::chrono::steady_clock::now();
  return progress;
}

void updateSceneProgress(SceneProgress& progress, std::uint64_t written) {
  if (!progress.enabled) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - progress.start < QUIET_START) return;
  if (progress.shownWidth > 0 && now - progress.drawn < REDRAW_INTERVAL) return;
  progress.drawn = now;
  const std::string text = progressText(progress, written);
  // Spaces cover what is left of a longer line before.
  const std::size_t width = std::max(text.size(), progress.shownWidth);
  showStatus(text + std::string(width - text.size(), ' '));
  progress.shownWidth = width;
}

void eraseSceneProgress(SceneProgress& progress) {
  if (progress.shownWidth == 0) return;
  showStatus(std::string(progress.shownWidth, ' ') + "\r");
  progress.shownWidth = 0;
}
