// Console lines on Windows: a console window gets them as UTF-16 through WriteConsoleW, pipes and files get their bytes.
#include "common/console.h"

#include <windows.h>

#include <cstdio>
#include <string>

void discardTypedAhead() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode fails for pipes and files, which are read as they are.
  if (GetConsoleMode(input, &mode)) FlushConsoleInputBuffer(input);
}

void writeText(FILE* stream, const std::string& text) {
  const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  const int length =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (text.empty() || !GetConsoleMode(handle, &mode) || length <= 0) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  // What the runtime holds for the stream goes first, to keep the order.
  std::fflush(stream);
  DWORD written = 0;
  WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

bool standardErrorIsConsole() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}
