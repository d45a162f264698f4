// libFuzzer target: scenes of every shape through the real rewriteScene and zlib streams.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "scene_check.h"

namespace {

// Runs each fuzz input through the scene check in one scratch folder, made on first use and shared
// by later inputs, which relies on the check leaving it empty. Any problem aborts the process,
// which libFuzzer records as a crash.
std::string scratchFolder() {
  static const std::string folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vsc2dds-fuzz-XXXXXX").string();
    if (mkdtemp(&pattern[0]) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    return pattern;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = checkSceneRewrite(data, size, scratchFolder());
  if (!problem.empty()) {
    std::fprintf(stderr, "scene check failed: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
