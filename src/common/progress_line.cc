// A progress line on a console's standard error: drawn once a long task has run for a second, four times a second at most, erased before the task's own lines.
#include "common/progress_line.h"

#include <algorithm>

#include "common/console.h"
#include "common/path_name.h"

namespace {

const auto QUIET_START = std::chrono::seconds(1);
const auto REDRAW_INTERVAL = std::chrono::milliseconds(250);
const std::size_t MAX_WIDTH = 79;  // characters, in a console of 80 columns

// It must fit one row of the narrowest console, or a carriage return would
// go back to the start of its second row only.
std::string fittedText(const std::string& fullName, const std::string& counts) {
  const std::string tail = ": " + counts;
  std::string name = fullName;
  if (name.size() + tail.size() > MAX_WIDTH) {
    std::size_t cut = name.size() + tail.size() + 3 - MAX_WIDTH;
    // Not inside a UTF-8 sequence.
    while (cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) ++cut;
    name = "..." + name.substr(std::min(cut, name.size()));
  }
  return name + tail;
}

}  // namespace

ProgressLine startProgressLine(const std::string& path) {
  ProgressLine line;
  line.enabled = standardErrorIsConsole();
  if (!line.enabled) return line;
  line.name = fileNamePart(path);
  line.start = std::chrono::steady_clock::now();
  return line;
}

bool progressLineIsDue(const ProgressLine& line) {
  if (!line.enabled) return false;
  const auto now = std::chrono::steady_clock::now();
  if (now - line.start < QUIET_START) return false;
  return line.shownWidth == 0 || now - line.drawn >= REDRAW_INTERVAL;
}

void drawProgressLine(ProgressLine& line, const std::string& counts) {
  line.drawn = std::chrono::steady_clock::now();
  const std::string text = fittedText(line.name, counts);
  // Spaces cover what is left of a longer line before.
  const std::size_t width = std::max(text.size(), line.shownWidth);
  showStatus(text + std::string(width - text.size(), ' '));
  line.shownWidth = width;
}

void eraseProgressLine(ProgressLine& line) {
  if (line.shownWidth == 0) return;
  showStatus(std::string(line.shownWidth, ' ') + "\r");
  line.shownWidth = 0;
}
