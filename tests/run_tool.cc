// Test helper: what both runners of the built vsc2dds executable share.
#include "run_tool.h"

#include <sstream>

ToolOptions withFileSizeLimit(long bytes) {
  ToolOptions options;
  options.fileSizeLimit = bytes;
  return options;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) lines.push_back(line);
  return lines;
}
