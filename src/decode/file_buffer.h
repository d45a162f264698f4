// A file's bytes in one buffer: read whole, or read on as a decode reaches them, front to back.
#ifndef VSC2DDS_DECODE_FILE_BUFFER_H_
#define VSC2DDS_DECODE_FILE_BUFFER_H_

#include <cstddef>
#include <cstdio>
#include <string>

#include "image/rgba_image.h"

// The bytes of one file, in a buffer of allocateMemory (so that a decode
// may give back what it has read, ReleaseAsRead). A file opens with its
// first bytes read; the rest is read whole (readRest) or a part at a time
// as far as a decode has come (readTo), so that a file far larger than its
// texels is never held whole.
class FileBuffer {
 public:
  FileBuffer() = default;
  FileBuffer(const FileBuffer&) = delete;
  FileBuffer& operator=(const FileBuffer&) = delete;
  ~FileBuffer();

  // Opens `path` and reads its first `headBytes` bytes, or all of it where
  // it is shorter. The size the file system reports sizes the buffer and
  // size(); a file that reports none is read whole. Returns false where the
  // file cannot be opened or read, or memory runs out.
  bool open(const std::string& path, std::size_t headBytes);

  // Reads the rest of the file, however long it is by now: size() is then
  // what was read. Returns false where a read or the close fails, or
  // memory runs out.
  bool readRest();

  // Reads on until the buffer holds the first `end` bytes of size(), a few
  // MiB more at a time. Returns false where the file ends before them (it
  // shrank since it was opened) or a read fails.
  bool readTo(std::size_t end);

  // The buffer: size() bytes, of which the first read() hold the file.
  const unsigned char* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  std::size_t read() const { return read_; }

 private:
  bool close();

  std::FILE* file_ = nullptr;
  UninitializedBytes bytes_;
  std::size_t read_ = 0;
};

#endif  // VSC2DDS_DECODE_FILE_BUFFER_H_
