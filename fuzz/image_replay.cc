// Replays image fuzz inputs outside libFuzzer, so that valgrind can watch DevIL, whose reads no sanitizer sees.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include "image_run.h"

int main(int argc, char** argv) {
  // With --names each input's path goes to standard error before it runs,
  // so that what valgrind reports follows the name of the input that did it.
  const bool names = argc > 1 && std::string(argv[1]) == "--names";
  const int first = names ? 2 : 1;
  if (argc <= first) {
    std::fprintf(stderr, "usage: %s [--names] FOLDER...\n", argv[0]);
    return 2;
  }
  int inputs = 0, problems = 0;
  for (int argument = first; argument < argc; ++argument) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[argument], error)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      const std::string read((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      // An input that cannot be read would pass as an empty one.
      if (!file.is_open() || file.bad()) {
        std::fprintf(stderr, "%s: cannot be read\n", entry.path().string().c_str());
        return 2;
      }
      // Memory of exactly the input's size, so that valgrind sees a read
      // just past its end, which a buffer's spare capacity would hide.
      const std::unique_ptr<unsigned char[]> bytes(new unsigned char[read.size() + (read.empty() ? 1 : 0)]);
      std::memcpy(bytes.get(), read.data(), read.size());
      if (names) std::fprintf(stderr, "input %s\n", entry.path().string().c_str());
      const std::string problem = convertImageInMemory(bytes.get(), read.size());
      if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", entry.path().string().c_str(), problem.c_str());
        ++problems;
      }
      ++inputs;
    }
    if (error) {
      std::fprintf(stderr, "%s: %s\n", argv[argument], error.message().c_str());
      return 2;
    }
  }
  std::printf("%d inputs replayed, %d problems\n", inputs, problems);
  return problems == 0 ? 0 : 1;
}
