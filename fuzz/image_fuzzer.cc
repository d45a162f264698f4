// libFuzzer target: image files of every shape through the real check, DevIL's load and the DDS encoding.
#include <cstdio>
#include <cstdlib>

#include "image_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = convertImageInMemory(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "image check failed: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
