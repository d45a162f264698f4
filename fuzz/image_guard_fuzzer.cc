// libFuzzer target: each image input ends at a page that cannot be read, so that a read just past the file faults in the libraries no sanitizer instruments.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "image_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t pages = (size + page - 1) / page * page;
  // The input's pages, then one of no access right after its last byte.
  void* mapped = mmap(nullptr, pages + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    std::perror("mmap");
    std::abort();
  }
  auto* start = static_cast<std::uint8_t*>(mapped);
  if (mprotect(start + pages, page, PROT_NONE) != 0) {
    std::perror("mprotect");
    std::abort();
  }
  std::uint8_t* input = start + pages - size;
  if (size > 0) std::memcpy(input, data, size);
  const std::string problem = convertImageInMemory(input, size);
  if (munmap(mapped, pages + page) != 0) {
    std::perror("munmap");
    std::abort();
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "image check failed: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
