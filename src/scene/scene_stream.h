// Scene streams: inputs through zlib's gzip file interface, outputs one gzip member compressed on every thread, both buffered for small fields, with the first error of each stream kept.
#ifndef VSC2DDS_SCENE_SCENE_STREAM_H_
#define VSC2DDS_SCENE_SCENE_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "scene/parallel_gzip.h"
#include "scene/scene_progress.h"

// An open gzip stream: an input's `file`, or an output's `gzip` on its
// `descriptor`; null when it could not be opened.
// `failed` records the first thing that went wrong: for an input a read
// error, an early end or content that breaks the scene format; for an output
// a write error. Once set, reads fail and writes do nothing.
//
// Tables consist of fields of a few bytes, and each gzread or gzwrite call
// costs far more than its bytes, so fields pass through `buffer`: for an
// input the bytes from `begin` to `end` are decompressed but not yet read;
// for an output the bytes up to `end` are not yet compressed.
struct SceneStream {
  gzFile file = nullptr;    // of an input
  GzipOutputHandle gzip;    // of an output
  int descriptor = -1;      // of an output, which closeSceneOutput closes
  bool failed = false;
  std::uint64_t written = 0;         // bytes of content compressed, for an output
  SceneProgress* progress = nullptr;  // told of every write, when set

  std::vector<unsigned char> buffer;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Opens `path` for reading (openReadDescriptor) and hands it to zlib (mode
// "rb"). The stream is failed when the file cannot be opened or zlib's state
// cannot be allocated.
SceneStream openSceneInput(const std::string& path);

// Creates `path` for writing, refusing an existing file
// (createExclusiveDescriptor), so that errno tells a taken name: one gzip
// member, compressed at zlib's default level on every hardware thread
// (startGzipOutput). The stream is failed when the file cannot be created,
// or the compressor's state cannot be allocated (the file is removed again
// and errno is ENOMEM).
SceneStream createSceneOutput(const std::string& path);

// Reads exactly `length` bytes. Returns false, and marks the stream failed,
// on a read error or when the data ends first.
bool readSceneBytes(SceneStream& in, void* bytes, std::size_t length);

// Reads the next bytes in place: points `bytes` at up to `length` of them,
// valid until the next call on `in`, and returns their count, which is never
// more than the buffer holds. Returns 0, and marks the stream failed, on a
// read error or at the end of the data.
std::size_t readSceneSpan(SceneStream& in, const unsigned char*& bytes,
                          std::size_t length);

// Reads one scene integer; fails as readSceneBytes does.
bool readSceneInt(SceneStream& in, std::int32_t& value);

// Reads up to `length` bytes. Returns the count delivered, fewer only at the
// end of the data, or -1 after marking the stream failed on a read error.
// A truncated stream looks like an early clean end here; closeSceneInput
// tells the two apart.
int readSceneChunk(SceneStream& in, void* bytes, unsigned length);

// Adds `length` bytes to the output; a failed write marks the stream failed.
// Does nothing for a failed stream.
void writeSceneBytes(SceneStream& out, const void* bytes, std::size_t length);

// Writes one scene integer as writeSceneBytes does.
void writeSceneInt(SceneStream& out, std::int32_t value);

// Closes an input. Returns true only when the stream never failed and zlib
// reports no error, so a truncated stream or a bad trailer returns false.
bool closeSceneInput(SceneStream& in);

// Compresses what is pending, finishes the gzip member of an output and
// closes its file. Returns true only when every write, the trailer and the
// close succeeded.
bool closeSceneOutput(SceneStream& out);

#endif  // VSC2DDS_SCENE_SCENE_STREAM_H_
