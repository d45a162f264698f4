// The file operations whose Windows form differs, for paths of any length: existence, size, opening, exclusive creation, removal and a rename that replaces.
#ifndef VSC2DDS_COMMON_FILES_H_
#define VSC2DDS_COMMON_FILES_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Returns true when `path` names something that exists, of any kind and any
// size: on Windows a file of 2 GiB or more as well.
bool pathExists(const std::string& path);

// Puts the size of the file at `path` into `size`, read through the same
// narrow name as fopen takes (on Windows a size of 2 GiB or more as well).
// Returns false when there is no such file.
bool fileSizeOf(const std::string& path, std::uint64_t& size);

// Opens `path` for reading in binary mode. Returns null with errno set
// where it cannot. On Windows, as every call here, paths of any length the
// file system allows.
FILE* openForReading(const std::string& path);

// Opens `path` for reading in binary mode. Returns its file descriptor, or
// -1 with errno set.
int openReadDescriptor(const std::string& path);

// Removes the file at `path`. Returns false where it cannot.
bool removeFile(const std::string& path);

// Creates `path` for writing in binary mode, refusing a file that exists
// already. Returns its file descriptor, or -1 with errno set (EEXIST for a
// taken name). On Windows the file may be removed while it is open (an
// interrupt removes a write in progress). Paths are narrow strings in the
// active code page, as fopen takes them.
int createExclusiveDescriptor(const std::string& path);

// Writes the `length` bytes at `bytes` to `descriptor`, a part at a time
// where the system takes less. Returns false, with errno set, where a write
// fails (a full disk, a file-size limit).
bool writeDescriptor(int descriptor, const void* bytes, std::size_t length);

// Closes a descriptor that openReadDescriptor or createExclusiveDescriptor
// returned. Returns false where that fails.
bool closeDescriptor(int descriptor);

// createExclusiveDescriptor as an open FILE. Returns null with errno set
// where it fails; a file created but not opened is removed again.
FILE* createExclusively(const std::string& path);

// Renames `from` to `to`, replacing a file at `to`. Returns false when that
// fails; both files are then as they were.
bool renameReplacing(const std::string& from, const std::string& to);

#endif  // VSC2DDS_COMMON_FILES_H_
