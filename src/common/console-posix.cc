// Console lines on POSIX systems: terminals take the tool's bytes as they are.
#include "common/console.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

void discardTypedAhead() {
  if (isatty(STDIN_FILENO) == 1) tcflush(STDIN_FILENO, TCIFLUSH);
}

void writeText(FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

bool standardErrorIsConsole() { return isatty(fileno(stderr)) == 1; }
