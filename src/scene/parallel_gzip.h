// Gzip output compressed on every thread: one member, its content in chunks that workers deflate with the previous chunk's end as their dictionary, written in order.
#ifndef VSC2DDS_SCENE_PARALLEL_GZIP_H_
#define VSC2DDS_SCENE_PARALLEL_GZIP_H_

#include <cstddef>
#include <memory>

// The content of one chunk; each is deflated on its own, ended by a sync
// flush (the last by the end of the stream), after the 32 KiB before it.
const std::size_t GZIP_CHUNK_SIZE = 128 * 1024;

struct GzipOutput;

struct GzipOutputCloser {
  void operator()(GzipOutput* output) const;
};
// An output being written; destroying it ends its threads, leaving the
// member unfinished where finishGzip was not called.
using GzipOutputHandle = std::unique_ptr<GzipOutput, GzipOutputCloser>;

// Starts a gzip member on `descriptor`, open for writing and still the
// caller's to close, its chunks compressed by zlib's deflate at the default
// level and strategy on up to `threads` threads: the calling thread and
// workers of its own, started once the content fills a second chunk (none
// for 1, or where no thread can be started: the calling thread then
// compresses each chunk as it fills). At most a few
// chunks a thread wait at once, so that memory stays flat whatever the
// content's size. Returns null where memory for its state runs out.
GzipOutputHandle startGzipOutput(int descriptor, unsigned threads);

// Adds `length` bytes of content. Returns false once a write to the
// descriptor has failed or memory has run out; nothing more is written then.
bool writeGzip(GzipOutput& output, const void* bytes, std::size_t length);

// Compresses the rest, writes every piece in order and the member's trailer
// (the CRC-32 and length of the whole content). Returns false where
// anything failed. Every thread of the output has ended when it returns.
bool finishGzip(GzipOutput& output);

#endif  // VSC2DDS_SCENE_PARALLEL_GZIP_H_
