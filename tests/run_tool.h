// Test helper: runs the built vsc2dds executable in a folder with piped standard input.
#ifndef VSC2DDS_TESTS_RUN_TOOL_H_
#define VSC2DDS_TESTS_RUN_TOOL_H_

#include <string>
#include <vector>

struct ToolRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// Runs vsc2dds with `arguments` in the working folder `folder`, feeding it
// `input` on standard input, and returns what it printed. A non-zero
// `fileSizeLimit` makes every write past that many bytes of a file fail, as
// on a full disk (EFBIG, with SIGXFSZ ignored).
ToolRun runTool(const std::string& folder,
                const std::vector<std::string>& arguments,
                const std::string& input, long fileSizeLimit = 0);

// The lines of `text`, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

#endif  // VSC2DDS_TESTS_RUN_TOOL_H_
