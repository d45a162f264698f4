// Safe replacement of files: new content is written to a temporary file beside
// its target and renamed over the target only once it is complete.
#include "common/replace_file.h"

#include <cerrno>
#include <cstdio>

#include "common/files.h"

namespace {

// Enough names to get past the leftovers of killed runs and concurrent runs.
const int TEMPORARY_ATTEMPTS = 100;

std::string temporaryName(const std::string& target, int attempt) {
  return target + "." + std::to_string(attempt) + ".tmp";
}

}  // namespace

std::string createTemporaryBeside(
    const std::string& target,
    const std::function<bool(const std::string&)>& create) {
  for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS; ++attempt) {
    const std::string name = temporaryName(target, attempt);
    errno = 0;
    if (create(name)) return name;
    if (errno != EEXIST) break;
  }
  return "";
}

void removeTemporary(const std::string& temporary) {
  std::remove(temporary.c_str());
}

bool writeFileReplacing(const std::string& target, const void* data,
                        std::size_t size) {
  FILE* file = nullptr;
  const std::string temporary =
      createTemporaryBeside(target, [&file](const std::string& name) {
        file = createExclusively(name);
        return file != nullptr;
      });
  if (temporary.empty()) return false;

  bool written = std::fwrite(data, 1, size, file) == size;
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (written && renameReplacing(temporary, target)) return true;
  removeTemporary(temporary);
  return false;
}
