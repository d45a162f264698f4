// Console set-up on POSIX systems: terminals take the tool's bytes as they are.
#include "common/console.h"

#include <unistd.h>

#include <cstdio>

void prepareConsoleOutput() {}

bool standardErrorIsConsole() { return isatty(fileno(stderr)) == 1; }
