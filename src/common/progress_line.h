// A progress line on a console's standard error: drawn once a long task has run for a second, four times a second at most, erased before the task's own lines.
#ifndef VSC2DDS_COMMON_PROGRESS_LINE_H_
#define VSC2DDS_COMMON_PROGRESS_LINE_H_

#include <chrono>
#include <cstddef>
#include <string>

struct ProgressLine {
  bool enabled = false;        // standard error is a terminal or a console
  std::string name;            // the file's name, shown first
  std::chrono::steady_clock::time_point start;
  std::chrono::steady_clock::time_point drawn;
  std::size_t shownWidth = 0;  // characters of the line on the screen, 0 for none
};

// Returns the progress line of a task on the file at `path`, started now;
// enabled only when standard error is a terminal or a console.
ProgressLine startProgressLine(const std::string& path);

// Returns true when the line is to be drawn now: it is enabled, the task has
// run for a second, and the line was not drawn in the last quarter second.
bool progressLineIsDue(const ProgressLine& line);

// Draws the line anew as the file's name, ": " and `counts`, cut to one row
// of the narrowest console (a long name loses its start).
void drawProgressLine(ProgressLine& line, const std::string& counts);

// Removes the line from the screen, if one is there; the next draw shows it
// again.
void eraseProgressLine(ProgressLine& line);

#endif  // VSC2DDS_COMMON_PROGRESS_LINE_H_
