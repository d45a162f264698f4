// Console set-up on Windows: a console window shows the tool's UTF-8 lines only in the UTF-8 code page.
#include "common/console.h"

#include <windows.h>

void prepareConsoleOutput() {
  DWORD mode = 0;
  // GetConsoleMode fails for pipes and files, whose bytes stay as they are.
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) SetConsoleOutputCP(CP_UTF8);
}

bool standardErrorIsConsole() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}
