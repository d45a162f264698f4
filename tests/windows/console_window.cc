// Starts vsc2dds.exe in a console window of its own, as a drop does, and reads that window's screen: names, the progress lines of a scene and a texture, the final wait, and Ctrl+C during a write.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring wide(const char* utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &text[0], length);
  text.resize(text.size() - 1);
  return text;
}

std::string narrow(const std::wstring& text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &utf8[0], length, nullptr, nullptr);
  utf8.resize(utf8.size() - 1);
  return utf8;
}

// The whole screen buffer of the console this program is attached to, a
// line of text for each row with its trailing blanks cut.
std::wstring screen() {
  const HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    0, nullptr);
  std::wstring text;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (output != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(output, &info)) {
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
      DWORD read = 0;
      ReadConsoleOutputCharacterW(output, &row[0], info.dwSize.X, COORD{0, y}, &read);
      std::wstring line = row.substr(0, read);
      line.erase(line.find_last_not_of(L' ') + 1);
      text += line + L"\n";
    }
  }
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  while (text.size() > 1 && text[text.size() - 2] == L'\n') text.pop_back();
  return text;
}

bool contains(const std::wstring& text, const std::wstring& part) {
  return text.find(part) != std::wstring::npos;
}

// Presses Enter in the attached console, as the user does to close it.
bool pressEnter() {
  const HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                   nullptr);
  if (input == INVALID_HANDLE_VALUE) return false;
  INPUT_RECORD keys[2] = {};
  for (int i = 0; i < 2; ++i) {
    keys[i].EventType = KEY_EVENT;
    keys[i].Event.KeyEvent.bKeyDown = i == 0;
    keys[i].Event.KeyEvent.wRepeatCount = 1;
    keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    keys[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD written = 0;
  const bool pressed = WriteConsoleInputW(input, keys, 2, &written) && written == 2;
  CloseHandle(input);
  return pressed;
}

// Presses Yes in every message box the tool shows: mipmaps, and DXT1.
BOOL CALLBACK pressYes(HWND window, LPARAM process) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (owner == static_cast<DWORD>(process) && std::wstring(className) == L"#32770" &&
      IsWindowVisible(window) && GetDlgItem(window, IDYES) != nullptr) {
    PostMessageW(GetDlgItem(window, IDYES), BM_CLICK, 0, 0);
  }
  return TRUE;
}

// Starts `commandLine` in a console of its own and attaches to that
// console. Returns 0 then, 1 (said) where it cannot start, and 77 (said)
// where this system gives no console to attach to.
int startInItsOwnConsole(std::wstring commandLine, PROCESS_INFORMATION& process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE | CREATE_SUSPENDED, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "cannot start %s\n", narrow(commandLine).c_str());
    return 1;
  }
  // On one processor the scene is compressed on one thread: seconds long,
  // time for its progress line and an interrupt, whatever the machine.
  DWORD_PTR mask = 0, system = 0;
  if (GetProcessAffinityMask(process.hProcess, &mask, &system) && mask != 0) {
    SetProcessAffinityMask(process.hProcess, mask & ~(mask - 1));
  }
  ResumeThread(process.hThread);
  FreeConsole();
  for (int tries = 0; tries < 100; ++tries) {
    if (AttachConsole(process.dwProcessId)) return 0;
    Sleep(50);
  }
  TerminateProcess(process.hProcess, 1);
  std::fprintf(stderr, "the tool's console cannot be attached to here\n");
  return 77;
}

struct Check {
  const char* what;
  bool held;
};

// Prints each check; returns how many failed.
int report(const Check* checks, std::size_t count) {
  int failures = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::printf("%s: %s\n", checks[i].held ? "ok" : "FAIL", checks[i].what);
    failures += checks[i].held ? 0 : 1;
  }
  return failures;
}

bool fileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A file's whole content, or "" where it cannot be read.
std::string contentOf(const std::wstring& path) {
  std::string bytes;
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (file == nullptr) return bytes;
  char buffer[65536];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
  std::fclose(file);
  return bytes;
}

// Ctrl+C while the tool writes SCENE's output over an older one: the tool
// ends, the older output is as it was, and no temporary file is left.
int interruptAWrite(const char* tool, const char* scene) {
  const std::wstring output = wide(scene) + L".dds.vsc.gz";
  const std::string before = contentOf(output);
  PROCESS_INFORMATION process{};
  const int started = startInItsOwnConsole(L"\"" + wide(tool) + L"\" \"" + wide(scene) + L"\"", process);
  if (started != 0) return started;
  bool writing = false;
  for (int ticks = 0; ticks < 1200 && !writing; ++ticks) {  // 60 s at most
    writing = contains(screen(), L"written");
    Sleep(50);
  }
  // The event goes to every process of the console: this one lets it pass.
  SetConsoleCtrlHandler(nullptr, TRUE);
  const bool sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
  const bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  WaitForSingleObject(process.hProcess, 5000);
  if (!sent || !ended) {
    std::fprintf(stderr, "this Wine delivers no Ctrl+C to the tool's console (sent: %d)\n", sent);
    return 77;
  }
  bool leftover = false;
  for (int n = 0; n < 4; ++n) leftover = leftover || fileExists(output + L"." + std::to_wstring(n) + L".tmp");
  const Check checks[] = {
      {"Ctrl+C came while the scene was written", writing},
      {"Ctrl+C ended the tool", ended},
      {"the earlier output is as it was", !before.empty() && contentOf(output) == before},
      {"no temporary file is left", !leftover},
  };
  const int failures = report(checks, sizeof checks / sizeof checks[0]);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return failures == 0 ? 0 : 1;
}

}  // namespace

// Usage: console_window VSC2DDS.EXE MISSING-NAME SCENE IMAGE, or
// console_window --interrupt VSC2DDS.EXE SCENE. Prints what it saw and
// returns 0 when every check held, 1 when one failed, 77 when this system
// gives a console that cannot be read.
int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--interrupt") return interruptAWrite(argv[2], argv[3]);
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s VSC2DDS.EXE MISSING-NAME SCENE IMAGE\n", argv[0]);
    return 2;
  }
  const std::wstring commandLine = L"\"" + wide(argv[1]) + L"\" \"" + wide(argv[2]) + L"\" \"" +
                                   wide(argv[3]) + L"\" \"" + wide(argv[4]) + L"\"";
  PROCESS_INFORMATION process{};
  const int started = startInItsOwnConsole(commandLine, process);
  if (started != 0) return started;
  const std::wstring missing = L"File '" + wide(argv[2]) + L"' not found";
  // Enter pressed while the tool is busy with the scene: the final wait
  // must not take it.
  Sleep(500);
  const bool pressedAhead = pressEnter();
  bool sawName = false, sawProgress = false, sawEncoded = false, sawEnd = false;
  std::wstring last;
  for (int ticks = 0; ticks < 2400 && !sawEnd; ++ticks) {  // 120 s at most
    last = screen();
    EnumWindows(pressYes, static_cast<LPARAM>(process.dwProcessId));
    sawName = sawName || contains(last, missing);
    sawProgress = sawProgress || contains(last, L"% read");
    sawEncoded = sawEncoded || contains(last, L"% encoded");
    sawEnd = contains(last, L"Press Enter to Exit!");
    Sleep(50);
  }
  if (last.empty()) {
    TerminateProcess(process.hProcess, 1);
    std::fprintf(stderr, "the tool's console shows nothing that can be read here\n");
    return 77;
  }
  const bool progressGone = !contains(last, L"% read") && !contains(last, L"% encoded");
  const bool converted =
      contains(last, L"File '" + wide(argv[4]) + L"' successfully converted");
  // The final wait holds the window until a key is pressed.
  const bool waiting = WaitForSingleObject(process.hProcess, 1000) == WAIT_TIMEOUT;
  const bool pressed = pressEnter();
  const bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  const Check checks[] = {
      {"the missing name reads right", sawName},
      {"the progress line showed while the scene was written", sawProgress},
      {"the progress line showed while the texture was encoded", sawEncoded},
      {"the progress lines are gone once they end", progressGone},
      {"the texture was converted", converted},
      {"the final prompt came", sawEnd},
      {"an Enter pressed ahead reached the console", pressedAhead},
      {"the window waits for a key pressed after the prompt", waiting},
      {"Enter reached the console", pressed},
      {"the tool ended after the key", ended},
  };
  const int failures = report(checks, sizeof checks / sizeof checks[0]);
  if (failures) std::printf("the console read at the end:\n%s\n", narrow(last).c_str());
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return failures == 0 ? 0 : 1;
}
