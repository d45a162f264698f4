// Console set-up on POSIX systems: terminals take the tool's bytes as they are.
#include "common/console.h"

void prepareConsoleOutput() {}
