// Console lines: every event of the tool is one whole line, flushed at once.
#include "common/console.h"

#include <cstdio>

namespace {

void writeLine(FILE* stream, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

void printLine(const std::string& line) { writeLine(stdout, line); }

void printErrorLine(const std::string& line) { writeLine(stderr, line); }

void showStatus(const std::string& status) {
  std::fputc('\r', stderr);
  std::fwrite(status.data(), 1, status.size(), stderr);
  std::fflush(stderr);
}
