// The progress line of a long image load: the share of the file's rows decoded, shown while the decode tells its rows.
#include "texture/load_progress.h"

#include <cstdint>
#include <string>

void LoadProgress::started(const LevelView& level) {
  height_ = level.height;
  next_.started(level);
}

void LoadProgress::rowsDecoded(unsigned rows) {
  // The rows go on first: the other threads wait for them, no one for the line.
  next_.rowsDecoded(rows);
  if (height_ == 0 || !progressLineIsDue(line_)) return;
  const std::uint64_t percent = std::uint64_t(rows) * 100 / height_;
  drawProgressLine(line_, std::to_string(percent) + " % read");
}
