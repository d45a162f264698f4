// Console lines: every event of the tool is one whole line, flushed at once.
#include "common/console.h"

#include <cstdio>

namespace {

void writeLine(FILE* stream, const std::string& line) {
  writeText(stream, line + "\n");
  std::fflush(stream);
}

}  // namespace

void printLine(const std::string& line) { writeLine(stdout, line); }

void printErrorLine(const std::string& line) { writeLine(stderr, line); }

void showStatus(const std::string& status) {
  writeText(stderr, "\r" + status);
  std::fflush(stderr);
}
