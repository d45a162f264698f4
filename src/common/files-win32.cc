// Existence, sizes, exclusive creation and replacing renames on Windows, where stat has 32-bit sizes and rename refuses an existing target.
#include "common/files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

bool pathExists(const std::string& path) {
  // The plain stat has a 32-bit size: a C runtime may refuse a file of
  // 2 GiB or more with EOVERFLOW, which would read as "not found".
  struct _stat64 status;
  return _stat64(path.c_str(), &status) == 0;
}

bool fileSizeOf(const std::string& path, std::uint64_t& size) {
  struct _stat64 status;
  if (_stat64(path.c_str(), &status) != 0) return false;
  size = static_cast<std::uint64_t>(status.st_size);
  return true;
}

FILE* createExclusively(const std::string& path) {
  // fopen's "x" is unknown to older C runtimes, which then empty the file.
  const int descriptor = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                               _S_IREAD | _S_IWRITE);
  if (descriptor < 0) return nullptr;
  FILE* file = _fdopen(descriptor, "wb");
  if (file == nullptr) {
    const int error = errno;
    _close(descriptor);
    std::remove(path.c_str());
    errno = error;
  }
  return file;
}

bool renameReplacing(const std::string& from, const std::string& to) {
  // The narrow API reads the names in the active code page, as fopen and
  // gzopen do.
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
