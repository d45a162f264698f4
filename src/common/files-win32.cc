// Existence, sizes, exclusive creation and replacing renames on Windows, where stat has 32-bit sizes and rename refuses an existing target.
#include "common/files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>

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

int createExclusiveDescriptor(const std::string& path) {
  // Shared for deletion, so that the console's interrupt handler can remove
  // the file while it is written (the C runtime's _open shares it only for
  // reading and writing). fopen's "x" is unknown to older C runtimes, which
  // then empty the file.
  const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST
            : error == ERROR_ACCESS_DENIED                             ? EACCES
            : error == ERROR_PATH_NOT_FOUND                            ? ENOENT
                                                                       : EIO;
    return -1;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    DeleteFileA(path.c_str());
    errno = EMFILE;
  }
  return descriptor;
}

bool closeDescriptor(int descriptor) { return _close(descriptor) == 0; }

FILE* createExclusively(const std::string& path) {
  const int descriptor = createExclusiveDescriptor(path);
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
