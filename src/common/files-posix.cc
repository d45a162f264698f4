// Existence, sizes, opening, exclusive creation, removal and replacing renames on POSIX systems.
#include "common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

// Paths go to the system unchanged, and a failure comes back as the return value, with the cause
// left in errno. A descriptor passes from an open or create call through writeDescriptor to
// closeDescriptor, while createExclusively wraps one in a FILE that then owns it. No state is kept
// between calls.
bool pathExists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

bool fileSizeOf(const std::string& path, std::uint64_t& size) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return false;
  size = static_cast<std::uint64_t>(status.st_size);
  return true;
}

FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

int openReadDescriptor(const std::string& path) { return open(path.c_str(), O_RDONLY); }

bool removeFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

int createExclusiveDescriptor(const std::string& path) {
  // O_EXCL makes the existence check and the creation one step, so two processes cannot both
  // create the name.
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
}

bool writeDescriptor(int descriptor, const void* bytes, std::size_t length) {
  const char* next = static_cast<const char*>(bytes);
  while (length > 0) {
    const ssize_t count = write(descriptor, next, length);
    // Interrupted before any byte was taken: the same bytes are tried again.
    if (count < 0 && errno == EINTR) continue;
    // A count of zero also ends the loop, which would otherwise never advance.
    if (count <= 0) return false;
    next += count;
    length -= static_cast<std::size_t>(count);
  }
  return true;
}

bool closeDescriptor(int descriptor) { return close(descriptor) == 0; }

FILE* createExclusively(const std::string& path) {
  const int descriptor = createExclusiveDescriptor(path);
  if (descriptor < 0) return nullptr;
  FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    // The cleanup calls may overwrite errno, so fdopen's error is kept for the caller.
    const int error = errno;
    close(descriptor);
    std::remove(path.c_str());
    errno = error;
  }
  return file;
}

bool renameReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}
