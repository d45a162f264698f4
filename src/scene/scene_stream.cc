// Scene streams: zlib's gzip file interface with the first error of each stream kept.
#include "scene/scene_stream.h"

#include "scene/scene_int.h"

namespace {

SceneStream openSceneStream(const std::string& path, const char* mode) {
  SceneStream stream;
  stream.file = gzopen(path.c_str(), mode);
  stream.failed = stream.file == nullptr;
  return stream;
}

}  // namespace

SceneStream openSceneInput(const std::string& path) {
  return openSceneStream(path, "rb");
}

SceneStream createSceneOutput(const std::string& path) {
  return openSceneStream(path, "wbx");
}

bool readSceneBytes(SceneStream& in, void* buffer, unsigned length) {
  if (in.failed) return false;
  if (length == 0) return true;
  if (gzread(in.file, buffer, length) != static_cast<int>(length)) {
    in.failed = true;
    return false;
  }
  return true;
}

bool readSceneInt(SceneStream& in, std::int32_t& value) {
  unsigned char bytes[SCENE_INT_SIZE];
  if (!readSceneBytes(in, bytes, SCENE_INT_SIZE)) return false;
  value = decodeSceneInt(bytes);
  return true;
}

int readSceneChunk(SceneStream& in, void* buffer, unsigned length) {
  if (in.failed) return -1;
  const int count = gzread(in.file, buffer, length);
  if (count < 0) in.failed = true;
  return count < 0 ? -1 : count;
}

void writeSceneBytes(SceneStream& out, const void* buffer, unsigned length) {
  if (out.failed || length == 0) return;
  if (gzwrite(out.file, buffer, length) != static_cast<int>(length)) {
    out.failed = true;
  }
}

void writeSceneInt(SceneStream& out, std::int32_t value) {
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
  if (out.file == nullptr) return false;
  // gzclose can return Z_OK after an earlier write failed, so the stream's
  // own record decides as well.
  const bool closed = gzclose(out.file) == Z_OK;
  out.file = nullptr;
  return !out.failed && closed;
}
