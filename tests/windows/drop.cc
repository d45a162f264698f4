// Starts vsc2dds.exe as a drop of files does and answers its message boxes, for the scripts that compare the Windows build with the Linux one.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "run_tool.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s VSC2DDS.EXE ANSWERS PATH...\n", argv[0]);
    return 2;
  }
  ToolOptions options;
  options.executable = argv[1];
  // The answers as the terminal dialogue takes them, each line ended by ";".
  std::string answers = argv[2];
  for (char& c : answers) c = c == ';' ? '\n' : c;
  const ToolRun run =
      runTool(".", std::vector<std::string>(argv + 3, argv + argc), answers, options);
  // The lines as the tool wrote them, without a second CR.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::fwrite(run.out.data(), 1, run.out.size(), stdout);
  std::fwrite(run.err.data(), 1, run.err.size(), stderr);
  return run.status;
}
