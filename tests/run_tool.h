// Test helper: runs the built vsc2dds executable in a folder and answers its questions.
#ifndef VSC2DDS_TESTS_RUN_TOOL_H_
#define VSC2DDS_TESTS_RUN_TOOL_H_

#include <functional>
#include <string>
#include <vector>

// The status of a run that killWhen ended: 128 + SIGKILL, as a shell says.
const int KILLED_STATUS = 128 + 9;

struct ToolRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
  long peakKiB = 0;  // the largest resident set the run reached
  // With inputOnTerminal: the tool still ran half a second after its final
  // prompt, when Enter was typed.
  bool waitedForEnter = false;
};

// Faults a run can meet.
struct ToolOptions {
  // Every write past this many bytes of a file fails, as on a full disk
  // (EFBIG, with SIGXFSZ ignored); 0 for no limit.
  long fileSizeLimit = 0;
  // Allocations past this many bytes of address space fail; 0 for no limit.
  long addressSpaceLimit = 0;
  // Run as the user nobody when the tests run as root, so that permissions
  // hold for the tool too.
  bool unprivileged = false;
  // Polled while the tool runs; once it returns true the tool is killed
  // (SIGKILL, or TerminateProcess on Windows) and the status is KILLED_STATUS.
  std::function<bool()> killWhen;
  // The signal killWhen sends on POSIX: SIGKILL (9) unless another is named.
  int killSignal = 9;
  // Standard output and standard error both go to one pseudo-terminal, as
  // in a terminal window; `out` then holds what the terminal received, in
  // order, and `err` stays empty.
  bool onTerminal = false;
  // With onTerminal, standard input is that terminal too: `input` is typed
  // into it as the tool starts, keys pressed ahead of any prompt, and Enter
  // half a second after "Press Enter to Exit!" shows (POSIX only).
  bool inputOnTerminal = false;
  // The tool may run on one processor alone, so that it compresses and
  // encodes on one thread (Linux only).
  bool oneCore = false;
  // The executable to run, when not the one built beside the tests.
  std::string executable = VSC2DDS_EXECUTABLE;
};

ToolOptions withFileSizeLimit(long bytes);

// Runs vsc2dds with `arguments` in the working folder `folder` and returns
// what it printed. `input` holds the answers, a line each, as the terminal
// dialogue takes them: on Linux it is standard input; on Windows the runner
// answers each message box with the next line that names one of its
// buttons, ends a box with no such line left as one that failed to appear,
// adds each box's caption and text to `err` as the terminal would show them,
// and closes standard input.

ToolRun runTool(const std::string& folder,
                const std::vector<std::string>& arguments,
                const std::string& input, const ToolOptions& options = {});

// Returns "" when this platform's runner applies every option of
// `options`, else what it cannot do (Windows has no file-size or
// address-space limits, pseudo-terminals or users to switch to).
std::string unsupportedOptions(const ToolOptions& options);

// Skips the running test, saying why, where `options` cannot be applied.
#define SKIP_UNLESS_SUPPORTED(options)                                   \
  do {                                                                   \
    const std::string unsupported = unsupportedOptions(options);         \
    if (!unsupported.empty()) GTEST_SKIP() << unsupported;               \
  } while (false)

// Returns false when `executable` cannot be run as the user nobody in
// `folder` (either out of its reach); true when not running as root.
bool canRunUnprivileged(const std::string& executable, const std::string& folder);

// Returns options that run a copy of the tool as the user nobody, from the
// folder `folder` + "-bin", which the caller removes: the build may lie in
// a folder that only root may enter. `executable` is "" when nobody cannot
// run the copy in `folder`.
ToolOptions unprivilegedOptions(const std::string& folder);

// The lines of `text`, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

#endif  // VSC2DDS_TESTS_RUN_TOOL_H_
