// Test helper: runs the built vsc2dds executable with fork and exec, its answers on piped standard input.
#include "run_tool.h"

#include <chrono>
#include <filesystem>

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// Runs the tool as a child process and gathers its exit status, its output and its peak memory.
// Input and output pass through temporary files or one pseudo-terminal. Between fork and exec the
// child applies the options' limits to itself, and a step that fails there shows as an exit status
// from 123 to 127. The parent then loops on wait4, draining the terminal, typing Enter and polling
// killWhen, until the child ends.
std::string readWhole(FILE* file) {
  std::string text;
  // The child's writes moved the file offset it shares with this stream, so reading has to go back
  // to the start.
  std::rewind(file);
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, count);
  }
  return text;
}

const uid_t NOBODY = 65534;

// In a child about to exec: takes the identity of nobody when root.
bool dropPrivileges() {
  if (geteuid() != 0) return true;
  // Groups go first and the user last: once setuid has given up root, the process may no longer
  // change its groups.
  return setgroups(0, nullptr) == 0 && setgid(NOBODY) == 0 && setuid(NOBODY) == 0;
}

}  // namespace

bool canRunUnprivileged(const std::string& executable, const std::string& folder) {
  if (geteuid() != 0) return true;
  // Root given up with setuid cannot be taken back, so a child makes the check and answers through
  // its exit status.
  const pid_t child = fork();
  if (child == 0) {
    // access judges by the real user, which setuid changes too when called as root. _exit leaves
    // without running the test process's own exit handlers.
    _exit(dropPrivileges() && access(executable.c_str(), X_OK) == 0 &&
                  access(folder.c_str(), R_OK | X_OK) == 0
              ? 0
              : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

ToolRun runTool(const std::string& folder,
                const std::vector<std::string>& arguments,
                const std::string& input, const ToolOptions& options) {
  ToolRun run;
  // Files, unlike pipes, never fill up and block the tool while the parent sleeps in wait4.
  FILE* in = std::tmpfile();
  FILE* out = std::tmpfile();
  FILE* err = std::tmpfile();
  if (in == nullptr || out == nullptr || err == nullptr) return run;
  std::fwrite(input.data(), 1, input.size(), in);
  // The child reads the descriptor, not this stream, so the answers must have left the buffer and
  // the shared offset must stand at 0.
  std::fflush(in);
  std::rewind(in);

  std::vector<std::string> words = {options.executable};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers reach into the strings of `words`, which must not change from here until exec.
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);

  int terminal = -1, terminalSide = -1;
  if (options.onTerminal) {
    if (openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr) != 0) return run;
    // With nothing waiting, a read must return at once, or drain would hold up the loop that waits
    // and polls.
    fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK);
  }

  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    // As from a terminal: a suite run as a shell's background job, or under
    // nohup, has these ignored, and the tool keeps a signal it starts with
    // ignored so.
    for (const int interrupt : {SIGINT, SIGTERM, SIGHUP}) signal(interrupt, SIG_DFL);
    dup2(options.inputOnTerminal && options.onTerminal ? terminalSide : fileno(in), 0);
    dup2(options.onTerminal ? terminalSide : fileno(out), 1);
    dup2(options.onTerminal ? terminalSide : fileno(err), 2);
    if (options.fileSizeLimit > 0) {
      // An ignored signal stays ignored across exec.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit = {static_cast<rlim_t>(options.fileSizeLimit),
                            static_cast<rlim_t>(options.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    if (options.addressSpaceLimit > 0) {
      const rlimit limit = {static_cast<rlim_t>(options.addressSpaceLimit),
                            static_cast<rlim_t>(options.addressSpaceLimit)};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
    }
    // From here on exec itself runs as nobody, so that user must be able to reach the executable.
    if (options.unprivileged && !dropPrivileges()) _exit(124);
#if defined(__linux__)
    if (options.oneCore) {
      // One of the processors allowed, picked by the process's number, so
      // that tests and copies of the suite run at once are spread over them.
      cpu_set_t all, one;
      if (sched_getaffinity(0, sizeof all, &all) != 0) _exit(123);
      const int allowed = CPU_COUNT(&all);
      if (allowed < 1) _exit(123);
      // With processors 0, 2, 4 and 6 allowed and process number 1002, pick is 2. It counts down
      // at 0 and 2 only, and processor 4 is taken.
      int pick = static_cast<int>(getpid() % allowed);
      CPU_ZERO(&one);
      for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all) && pick-- == 0) {
          CPU_SET(cpu, &one);
          break;
        }
      }
      if (sched_setaffinity(0, sizeof one, &one) != 0) _exit(123);
    }
#endif
    execv(argv[0], argv.data());
    // Reached only when exec failed.
    _exit(127);
  }
  if (terminalSide >= 0) close(terminalSide);
  const bool typing = options.inputOnTerminal && terminal >= 0;
  if (typing && write(terminal, input.data(), input.size()) != ssize_t(input.size())) {
    kill(child, SIGKILL);
  }
  bool prompted = false, entered = false;
  std::chrono::steady_clock::time_point promptSeen;
  std::string terminalText;
  // Drains the terminal, which would block the tool once full.
  const auto drain = [&] {
    char buffer[4096];
    ssize_t count = 0;
    while (terminal >= 0 && (count = read(terminal, buffer, sizeof buffer)) > 0) {
      terminalText.append(buffer, static_cast<std::size_t>(count));
    }
  };
  int status = 0;
  rusage usage{};
  // With no killWhen and no terminal the loop has nothing to do meanwhile, so wait4 may block
  // until the tool ends.
  const bool polling = options.killWhen || options.onTerminal;
  while (child > 0) {
    const pid_t ended = wait4(child, &status, polling ? WNOHANG : 0, &usage);
    // Draining after wait4 also collects, on the last turn, what the tool wrote just before it
    // ended.
    drain();
    if (ended == child) {
      // A run ended by SIGKILL gives 128 + 9 = 137, which is KILLED_STATUS.
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      run.peakKiB = usage.ru_maxrss;
      break;
    }
    if (ended < 0) break;
    if (typing && !prompted && terminalText.find("Press Enter to Exit!") != std::string::npos) {
      prompted = true;
      promptSeen = std::chrono::steady_clock::now();
    }
    // A tool that takes keys typed ahead as its Enter ends within this half second, and
    // waitedForEnter stays false.
    if (prompted && !entered &&
        std::chrono::steady_clock::now() - promptSeen > std::chrono::milliseconds(500)) {
      entered = true;
      run.waitedForEnter = true;
      if (write(terminal, "\r", 1) != 1) kill(child, SIGKILL);
    }
    if (options.killWhen && options.killWhen()) {
      // The signal is sent again on each turn while killWhen returns true and the tool has not
      // ended.
      kill(child, options.killSignal);
    } else {
      usleep(1000);
    }
  }
  if (terminal >= 0) close(terminal);
  run.out = options.onTerminal ? terminalText : readWhole(out);
  run.err = readWhole(err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return run;
}

std::string unsupportedOptions(const ToolOptions& options) {
#if !defined(__linux__)
  if (options.oneCore) return "this system's runner cannot hold the tool to one processor";
#else
  (void)options;
#endif
  return "";
}

ToolOptions unprivilegedOptions(const std::string& folder) {
  const std::filesystem::path bin = folder + "-bin";
  std::filesystem::create_directory(bin);
  ToolOptions options;
  options.unprivileged = true;
  options.executable = (bin / "vsc2dds").string();
  std::filesystem::copy_file(VSC2DDS_EXECUTABLE, options.executable,
                             std::filesystem::copy_options::overwrite_existing);
  // The umask, or the mode of the file copied, could shut other users out, so both modes are set
  // outright before the check below.
  std::filesystem::permissions(bin, std::filesystem::perms(0755));
  std::filesystem::permissions(options.executable, std::filesystem::perms(0755));
  if (!canRunUnprivileged(options.executable, folder)) options.executable = "";
  return options;
}
