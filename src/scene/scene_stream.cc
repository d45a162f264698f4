// Scene streams: inputs through zlib's gzip file interface, outputs one gzip member compressed on every thread, both buffered for small fields, with the first error of each stream kept.
#include "scene/scene_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/files.h"
#include "common/thread_bands.h"
#include "scene/scene_int.h"

namespace {

// Large enough that zlib decompresses into it and compresses from it
// directly, without copying through its own smaller buffers.
const std::size_t STREAM_BUFFER_SIZE = 128 * 1024;

// A stream on an open gzip file, or a failed one on none, with its buffer.
SceneStream streamOn(gzFile file) {
  SceneStream stream;
  stream.file = file;
  stream.failed = file == nullptr;
  if (!stream.failed) stream.buffer.resize(STREAM_BUFFER_SIZE);
  return stream;
}

// Decompresses the next bytes into the buffer. Returns false at the end of
// the data or on an error; an error also marks the stream failed.
bool refillInput(SceneStream& in) {
  const int count = gzread(in.file, in.buffer.data(),
                           static_cast<unsigned>(in.buffer.size()));
  if (count < 0) in.failed = true;
  if (count <= 0) return false;
  in.begin = 0;
  in.end = static_cast<std::size_t>(count);
  return true;
}

// Takes up to `length` buffered bytes; returns the count taken.
std::size_t takeBuffered(SceneStream& in, unsigned char* bytes,
                         std::size_t length) {
  const std::size_t count = std::min(length, in.end - in.begin);
  std::memcpy(bytes, in.buffer.data() + in.begin, count);
  in.begin += count;
  return count;
}

void compress(SceneStream& out, const void* bytes, std::size_t length) {
  if (out.failed || length == 0) return;
  if (!writeGzip(*out.gzip, bytes, length)) {
    out.failed = true;
    return;
  }
  out.written += length;
  if (out.progress != nullptr) updateSceneProgress(*out.progress, out.written);
}

void flushOutput(SceneStream& out) {
  compress(out, out.buffer.data(), out.end);
  out.end = 0;
}

}  // namespace

SceneStream openSceneInput(const std::string& path) {
  // Opened as every input is (openReadDescriptor), then handed to zlib.
  const int descriptor = openReadDescriptor(path);
  if (descriptor < 0) return streamOn(nullptr);
  const gzFile file = gzdopen(descriptor, "rb");
  if (file == nullptr) closeDescriptor(descriptor);
  return streamOn(file);
}

SceneStream createSceneOutput(const std::string& path) {
  // Created as every output is (createExclusiveDescriptor), then compressed
  // on every thread.
  SceneStream out = streamOn(nullptr);
  const int descriptor = createExclusiveDescriptor(path);
  if (descriptor < 0) return out;
  GzipOutputHandle gzip = startGzipOutput(descriptor, hardwareThreads());
  if (!gzip) {
    closeDescriptor(descriptor);
    removeFile(path);
    errno = ENOMEM;  // the compressor's state could not be allocated
    return out;
  }
  out.failed = false;
  out.buffer.resize(STREAM_BUFFER_SIZE);
  out.gzip = std::move(gzip);
  out.descriptor = descriptor;
  return out;
}

bool readSceneBytes(SceneStream& in, void* bytes, std::size_t length) {
  unsigned char* next = static_cast<unsigned char*>(bytes);
  while (length > 0) {
    if (in.failed || (in.begin == in.end && !refillInput(in))) {
      in.failed = true;
      return false;
    }
    const std::size_t count = takeBuffered(in, next, length);
    next += count;
    length -= count;
  }
  return !in.failed;
}

std::size_t readSceneSpan(SceneStream& in, const unsigned char*& bytes,
                          std::size_t length) {
  if (length == 0) return 0;
  if (in.failed || (in.begin == in.end && !refillInput(in))) {
    in.failed = true;
    return 0;
  }
  const std::size_t count = std::min(length, in.end - in.begin);
  bytes = in.buffer.data() + in.begin;
  in.begin += count;
  return count;
}

bool readSceneInt(SceneStream& in, std::int32_t& value) {
  // Integers are the most frequent fields: decode them in place when whole.
  if (!in.failed && in.end - in.begin >= SCENE_INT_SIZE) {
    value = decodeSceneInt(in.buffer.data() + in.begin);
    in.begin += SCENE_INT_SIZE;
    return true;
  }
  unsigned char bytes[SCENE_INT_SIZE];
  if (!readSceneBytes(in, bytes, SCENE_INT_SIZE)) return false;
  value = decodeSceneInt(bytes);
  return true;
}

int readSceneChunk(SceneStream& in, void* bytes, unsigned length) {
  if (in.failed) return -1;
  unsigned char* next = static_cast<unsigned char*>(bytes);
  const std::size_t buffered = takeBuffered(in, next, length);
  if (buffered == length) return static_cast<int>(length);
  const int count = gzread(in.file, next + buffered,
                           length - static_cast<unsigned>(buffered));
  if (count < 0) {
    in.failed = true;
    return -1;
  }
  return static_cast<int>(buffered) + count;
}

void writeSceneBytes(SceneStream& out, const void* bytes, std::size_t length) {
  if (out.failed) return;
  // Large pieces, such as the chunks of the remainder, go to zlib as they are.
  if (length >= out.buffer.size() / 2) {
    flushOutput(out);
    compress(out, bytes, length);
    return;
  }
  if (out.end + length > out.buffer.size()) flushOutput(out);
  std::memcpy(out.buffer.data() + out.end, bytes, length);
  out.end += length;
}

void writeSceneInt(SceneStream& out, std::int32_t value) {
  if (!out.failed && out.buffer.size() - out.end >= SCENE_INT_SIZE) {
    encodeSceneInt(value, out.buffer.data() + out.end);
    out.end += SCENE_INT_SIZE;
    return;
  }
  unsigned char bytes[SCENE_INT_SIZE];
  encodeSceneInt(value, bytes);
  writeSceneBytes(out, bytes, SCENE_INT_SIZE);
}

bool closeSceneInput(SceneStream& in) {
  if (in.file == nullptr) return false;
  int error = Z_OK;
  gzerror(in.file, &error);
  // A truncated stream shows only here (Z_BUF_ERROR) and in gzclose's result.
  const bool clean = !in.failed && error == Z_OK;
  const bool closed = gzclose(in.file) == Z_OK;
  in.file = nullptr;
  return clean && closed;
}

bool closeSceneOutput(SceneStream& out) {
  if (!out.gzip) return false;
  flushOutput(out);
  // The member is finished even after a failed write, so that its threads
  // end; the stream's own record decides as well.
  const bool finished = finishGzip(*out.gzip);
  out.gzip.reset();
  const bool closed = closeDescriptor(out.descriptor);
  out.descriptor = -1;
  return !out.failed && finished && closed;
}
