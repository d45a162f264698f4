// Console set-up on POSIX systems: terminals take the tool's bytes as they are.
#include "common/console.h"

#include <unistd.h>

#include <cstdio>

void prepareConsoleOutput() {}

void writeText(FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

bool standardErrorIsConsole() { return isatty(fileno(stderr)) == 1; }
