// Test helper: runs the built vsc2dds.exe with CreateProcess and answers its message boxes itself.
#include "run_tool.h"

#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include "texture/prompt.h"

namespace {

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return L"";
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &text[0], length);
  return text;
}

std::string narrow(const std::wstring& text) {
  if (text.empty()) return "";
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &utf8[0], length, nullptr,
                      nullptr);
  return utf8;
}

// The tool writes its console lines in text mode, each ended by CR LF:
// read as text, they end in LF alone, as on Linux.
std::string asText(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

// One argument quoted as the C runtime splits a command line.
std::wstring quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

// Reads a pipe to its end on a thread of its own, so that the tool never
// blocks on a full pipe.
struct PipeReader {
  HANDLE pipe;
  std::string text;
  std::thread thread;

  explicit PipeReader(HANDLE handle) : pipe(handle), thread([this] {
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) {
      text.append(buffer, count);
    }
  }) {}
  // Returns all the pipe held, once its writer has closed it.
  std::string finish() {
    if (thread.joinable()) thread.join();
    return text;
  }
  ~PipeReader() {
    finish();
    CloseHandle(pipe);
  }
};

// The message boxes of one run: each found among the child's windows,
// answered with the next line that names one of its buttons.
struct BoxAnswerer {
  DWORD process;
  std::istringstream answers;
  std::string shown;  // what the boxes asked, as the terminal shows it
  std::set<HWND> answered;

  struct Search {
    BoxAnswerer* self;
    std::vector<HWND> boxes;
  };

  static BOOL CALLBACK collect(HWND window, LPARAM parameter) {
    Search& search = *reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (owner == search.self->process && std::wstring(className) == L"#32770" &&
        IsWindowVisible(window)) {
      search.boxes.push_back(window);
    }
    return TRUE;
  }

  static std::string windowText(HWND window) {
    wchar_t text[4096] = {};
    GetWindowTextW(window, text, 4096);
    return narrow(text);
  }

  static bool offers(HWND box, int button) {
    const HWND control = GetDlgItem(box, button);
    return control != nullptr && IsWindowVisible(control);
  }

  // The buttons a box offers, as the PromptButtons that shows them; false
  // while it shows none yet (a box seen before its buttons are laid out).
  static bool buttonsOf(HWND box, PromptButtons& buttons) {
    const bool yes = offers(box, IDYES), no = offers(box, IDNO), cancel = offers(box, IDCANCEL);
    if (yes && no) {
      buttons = cancel ? PromptButtons::YesNoCancel : PromptButtons::YesNo;
    } else if (offers(box, IDRETRY)) {
      buttons = offers(box, IDABORT) ? PromptButtons::AbortRetryIgnore : PromptButtons::RetryCancel;
    } else if (offers(box, IDOK)) {
      buttons = cancel ? PromptButtons::OkCancel : PromptButtons::Ok;
    } else {
      return false;
    }
    return true;
  }

  // Answers a box once its buttons show; returns false while they do not.
  bool answer(HWND box) {
    PromptButtons buttons;
    if (!buttonsOf(box, buttons)) return false;
    // The text of a message box is its static control 0xFFFF.
    const HWND label = GetDlgItem(box, 0xFFFF);
    std::string text = label != nullptr ? windowText(label) : "";
    shown += "\n" + windowText(box) + "\n" + asText(text) + "\n";
    std::string line;
    while (std::getline(answers, line)) {
      const int code = chosenButtonCode(line, buttons);
      if (code != 0) {
        PostMessageW(GetDlgItem(box, code), BM_CLICK, 0, 0);
        return true;
      }
    }
    // No answer left: the box ends as one that failed to appear.
    EndDialog(box, 0);
    PostMessageW(box, WM_CLOSE, 0, 0);
    return true;
  }

  void poll() {
    // A closed box's handle may come back for a later box.
    for (auto it = answered.begin(); it != answered.end();) {
      it = IsWindow(*it) ? std::next(it) : answered.erase(it);
    }
    Search search{this, {}};
    EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    for (HWND box : search.boxes) {
      if (answered.count(box) == 0 && answer(box)) answered.insert(box);
    }
  }
};

}  // namespace

std::string unsupportedOptions(const ToolOptions& options) {
  if (options.fileSizeLimit > 0) return "Windows has no file-size limit for a process";
  if (options.addressSpaceLimit > 0) return "the Windows runner sets no address-space limit";
  if (options.onTerminal) return "Windows has no pseudo-terminal to run the tool on";
  if (options.unprivileged) return "the Windows runner has no other user to run the tool as";
  if (options.oneCore) return "the Windows runner cannot hold the tool to one processor";
  return "";
}

bool canRunUnprivileged(const std::string&, const std::string&) { return false; }

ToolOptions unprivilegedOptions(const std::string&) {
  ToolOptions options;
  options.unprivileged = true;
  options.executable = "";
  return options;
}

ToolRun runTool(const std::string& folder, const std::vector<std::string>& arguments,
                const std::string& input, const ToolOptions& options) {
  ToolRun run;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr,
         inRead = nullptr, inWrite = nullptr;
  if (!CreatePipe(&outRead, &outWrite, &inherit, 0) ||
      !CreatePipe(&errRead, &errWrite, &inherit, 0) ||
      !CreatePipe(&inRead, &inWrite, &inherit, 0)) {
    run.err = "the runner could not make its pipes: error " + std::to_string(GetLastError()) + "\n";
    return run;
  }
  for (HANDLE own : {outRead, errRead, inWrite}) SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0);
  // Standard input ends at once: the answers go to the boxes.
  CloseHandle(inWrite);

  const std::wstring executable =
      std::filesystem::absolute(std::filesystem::path(wide(options.executable))).make_preferred();
  std::wstring commandLine = quoted(executable);
  for (const std::string& argument : arguments) commandLine += L" " + quoted(wide(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process{};
  const std::wstring directory = std::filesystem::absolute(folder).wstring();
  const BOOL started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, directory.c_str(), &startup,
                                      &process);
  const DWORD startError = started ? 0 : GetLastError();
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  CloseHandle(inRead);
  PipeReader out(outRead), err(errRead);
  if (!started) {
    run.err = "the tool could not be started: error " + std::to_string(startError) + "\n";
    return run;
  }

  BoxAnswerer boxes{process.dwProcessId, std::istringstream(input), "", {}};
  // A run that hangs is ended and fails its test, rather than the suite.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  bool overran = false;
  while (WaitForSingleObject(process.hProcess, 5) == WAIT_TIMEOUT) {
    boxes.poll();
    if (options.killWhen && options.killWhen()) TerminateProcess(process.hProcess, KILLED_STATUS);
    if (!overran && std::chrono::steady_clock::now() > deadline) {
      overran = true;
      TerminateProcess(process.hProcess, KILLED_STATUS);
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  // An exit status of -1 reads as 255, as on Linux.
  run.status = static_cast<int>(code & 0xFF);
  PROCESS_MEMORY_COUNTERS memory{};
  if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory)) {
    run.peakKiB = static_cast<long>(memory.PeakWorkingSetSize / 1024);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.out = asText(out.finish());
  run.err = asText(err.finish()) + boxes.shown;
  if (overran) run.err += "\nthe tool ran for more than 5 minutes and was ended\n";
  return run;
}
