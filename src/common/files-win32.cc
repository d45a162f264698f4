// Existence, sizes, opening, exclusive creation, removal and replacing renames on Windows: wide calls on paths of any length, files shared for deletion.
#include "common/files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace {

// The wide form of a narrow path (in the active code page, as argv gives
// it). A path of MAX_PATH - 12 characters or more (the limit on a folder's
// name, and near enough to MAX_PATH) becomes its full form behind \\?\,
// which the wide calls take up to 32767 characters long; shorter ones stay
// as they are.
std::wstring widePath(const std::string& path) {
  if (path.empty()) return L"";
  const int length = MultiByteToWideChar(CP_ACP, 0, path.data(), int(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), int(path.size()), &wide[0], length);
  if (wide.size() < MAX_PATH - 12 || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return wide;
  std::wstring full(needed, L'\0');
  const DWORD got = GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
  if (got == 0 || got >= needed) return wide;
  full.resize(got);
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    default: return EIO;
  }
}

// A descriptor of the C runtime on a handle, or -1 (the handle closed).
int descriptorOf(HANDLE handle, int flags) {
  if (handle == INVALID_HANDLE_VALUE) {
    errno = errnoOf(GetLastError());
    return -1;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
  if (descriptor < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return descriptor;
}

}  // namespace

bool pathExists(const std::string& path) {
  // Files of 2 GiB or more too, which the C runtime's plain stat refuses.
  return GetFileAttributesW(widePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool fileSizeOf(const std::string& path, std::uint64_t& size) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(widePath(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  size = std::uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  return true;
}

int openReadDescriptor(const std::string& path) {
  return descriptorOf(CreateFileW(widePath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr),
                      _O_RDONLY | _O_BINARY);
}

FILE* openForReading(const std::string& path) {
  const int descriptor = openReadDescriptor(path);
  if (descriptor < 0) return nullptr;
  FILE* file = _fdopen(descriptor, "rb");
  if (file == nullptr) _close(descriptor);
  return file;
}

bool removeFile(const std::string& path) { return DeleteFileW(widePath(path).c_str()) != 0; }

int createExclusiveDescriptor(const std::string& path) {
  // Shared for deletion, so that the console's interrupt handler can remove
  // the file while it is written (the C runtime's _open shares it only for
  // reading and writing). fopen's "x" is unknown to older C runtimes, which
  // then empty the file.
  const std::wstring wide = widePath(path);
  const int descriptor =
      descriptorOf(CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                               nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr),
                   _O_WRONLY | _O_BINARY);
  if (descriptor < 0 && errno == EMFILE) DeleteFileW(wide.c_str());
  return descriptor;
}

bool writeDescriptor(int descriptor, const void* bytes, std::size_t length) {
  const char* next = static_cast<const char*>(bytes);
  while (length > 0) {
    // _write takes an unsigned int count.
    const unsigned part = static_cast<unsigned>(std::min<std::size_t>(length, 1u << 30));
    const int count = _write(descriptor, next, part);
    if (count <= 0) return false;
    next += count;
    length -= static_cast<std::size_t>(count);
  }
  return true;
}

bool closeDescriptor(int descriptor) { return _close(descriptor) == 0; }

FILE* createExclusively(const std::string& path) {
  const int descriptor = createExclusiveDescriptor(path);
  if (descriptor < 0) return nullptr;
  FILE* file = _fdopen(descriptor, "wb");
  if (file == nullptr) {
    const int error = errno;
    _close(descriptor);
    removeFile(path);
    errno = error;
  }
  return file;
}

bool renameReplacing(const std::string& from, const std::string& to) {
  return MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
