// A file's bytes in one buffer: read whole, or read on as a decode reaches them, front to back.
#include "decode/file_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/files.h"

namespace {

// What readRest adds at a time past the size the file reported, and what
// readTo reads ahead of the decode: few calls, little held.
const std::size_t CHUNK = std::size_t(4) << 20;

}  // namespace

FileBuffer::~FileBuffer() { close(); }

bool FileBuffer::close() {
  if (file_ == nullptr) return true;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return closed;
}

bool FileBuffer::open(const std::string& path, std::size_t headBytes) {
  close();
  bytes_ = UninitializedBytes();
  read_ = 0;
  file_ = openForReading(path);
  if (file_ == nullptr) return false;
  std::size_t reported = 0;
  bool sized = false;
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    const long size = std::ftell(file_);
    sized = size > 0;  // a file that reports 0 may still hold bytes (a pipe, /proc)
    if (sized) reported = static_cast<std::size_t>(size);
  }
  if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
  try {
    bytes_.resize(sized ? reported : std::min(headBytes, CHUNK));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // A file that reports no size, or is shorter than it said, is read whole.
  if (!readTo(std::min(headBytes, bytes_.size())) || !sized) return readRest();
  return true;
}

bool FileBuffer::readTo(std::size_t end) {
  if (end <= read_) return true;
  if (file_ == nullptr) return false;
  end = std::min(std::max(end, std::min(read_ + CHUNK, bytes_.size())), bytes_.size());
  while (read_ < end) {
    const std::size_t got = std::fread(bytes_.data() + read_, 1, end - read_, file_);
    read_ += got;
    if (got == 0) return false;
  }
  return true;
}

bool FileBuffer::readRest() {
  if (file_ == nullptr) return read_ == bytes_.size();
  bool ok = true;
  try {
    while (true) {
      if (read_ < bytes_.size()) {
        read_ += std::fread(bytes_.data() + read_, 1, bytes_.size() - read_, file_);
        if (read_ < bytes_.size()) break;  // the end, or a failed read
      }
      // The buffer holds the size the file reported: it grows only where
      // the file goes on, so that a file is never copied to a larger one.
      unsigned char more[4096];
      const std::size_t got = std::fread(more, 1, sizeof more, file_);
      if (got == 0) break;
      bytes_.resize(read_ + got + CHUNK);
      std::memcpy(bytes_.data() + read_, more, got);
      read_ += got;
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (std::ferror(file_)) ok = false;
  bytes_.resize(read_);
  return close() && ok;
}
