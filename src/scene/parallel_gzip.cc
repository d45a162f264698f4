// Gzip output compressed on every thread: one member, its content in chunks that workers deflate with the previous chunk's end as their dictionary, written in order.
#include "scene/parallel_gzip.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "common/files.h"
#include "common/interrupt.h"

namespace {

// Deflate reaches back 32 KiB: a chunk that starts with them as its
// dictionary compresses as it would inside one stream.
const std::size_t DICTIONARY_SIZE = 32 * 1024;
// Chunks waiting for a thread, or for their turn to be written, a thread.
const std::size_t WAITING_A_THREAD = 2;
// Raw deflate: the member's header and trailer are written here.
const int RAW_DEFLATE_WINDOW_BITS = -15;
const int DEFAULT_MEMORY_LEVEL = 8;
// A gzip member's header: deflate, no flags, no time, no extra flags, Unix.
const unsigned char GZIP_HEADER[] = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};

struct Chunk {
  std::vector<unsigned char> input;       // its content
  std::vector<unsigned char> dictionary;  // the content just before it
  bool last = false;                      // ends the deflate stream
  std::vector<unsigned char> output;      // its piece of the stream
  uLong crc = 0;                          // of its content
  bool compressed = false;
  bool ok = false;
};

// One deflate stream a thread, reset for every chunk.
struct Deflater {
  z_stream stream{};
  bool ready = false;
  Deflater() {
    ready = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, RAW_DEFLATE_WINDOW_BITS,
                         DEFAULT_MEMORY_LEVEL, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() {
    if (ready) deflateEnd(&stream);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
};

// Deflates `chunk` into its output, ended by a sync flush (whole bytes, no
// final block) or, for the last, by the stream's end. False where zlib
// fails or memory runs out.
bool compressChunk(Deflater& deflater, Chunk& chunk) {
  if (!deflater.ready) return false;
  z_stream& stream = deflater.stream;
  if (deflateReset(&stream) != Z_OK) return false;
  if (!chunk.dictionary.empty() &&
      deflateSetDictionary(&stream, chunk.dictionary.data(),
                           static_cast<uInt>(chunk.dictionary.size())) != Z_OK) {
    return false;
  }
  chunk.crc = crc32(crc32(0L, Z_NULL, 0), chunk.input.data(), static_cast<uInt>(chunk.input.size()));
  const int flush = chunk.last ? Z_FINISH : Z_SYNC_FLUSH;
  try {
    // The bound, and room for the flush's empty block: one call, as a rule.
    chunk.output.resize(deflateBound(&stream, static_cast<uLong>(chunk.input.size())) + 16);
    stream.next_in = chunk.input.data();
    stream.avail_in = static_cast<uInt>(chunk.input.size());
    std::size_t produced = 0;
    for (;;) {
      stream.next_out = chunk.output.data() + produced;
      stream.avail_out = static_cast<uInt>(chunk.output.size() - produced);
      const int result = deflate(&stream, flush);
      produced = chunk.output.size() - stream.avail_out;
      if (result == Z_STREAM_END) break;
      if (result != Z_OK && result != Z_BUF_ERROR) return false;
      // A flush that left room has given everything.
      if (!chunk.last && stream.avail_in == 0 && stream.avail_out > 0) break;
      if (stream.avail_out > 0) return false;  // no progress and room left
      chunk.output.resize(chunk.output.size() * 2);
    }
    chunk.output.resize(produced);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void putLittleEndian32(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

struct GzipOutput {
  int descriptor = -1;
  bool failed = false;
  uLong crc = 0;              // of the content written so far
  std::uint64_t length = 0;   // of it
  std::vector<unsigned char> tail;  // the last DICTIONARY_SIZE bytes before `filling`
  std::unique_ptr<Chunk> filling;
  std::size_t mostWaiting = 1;
  unsigned threads = 1;          // wanted, started with the second chunk
  bool workersStarted = false;
  Deflater own;  // where no worker runs

  // Shared with the workers, under `mutex`.
  std::mutex mutex;
  std::condition_variable work;      // a chunk to compress, or the end
  std::condition_variable finished;  // a chunk compressed
  std::deque<std::unique_ptr<Chunk>> unwritten;  // in content order
  std::deque<Chunk*> uncompressed;               // the same, not yet taken
  bool stopping = false;
  std::vector<std::thread> workers;
};

namespace {

void runWorker(GzipOutput& output) {
  keepInterruptsOffThisThread();
  Deflater deflater;
  for (;;) {
    Chunk* chunk = nullptr;
    {
      std::unique_lock<std::mutex> lock(output.mutex);
      output.work.wait(lock, [&] { return output.stopping || !output.uncompressed.empty(); });
      // Once stopping, what is left is not wanted: finishGzip has had
      // every chunk compressed before, and an output given up has failed.
      if (output.stopping) return;
      chunk = output.uncompressed.front();
      output.uncompressed.pop_front();
    }
    const bool ok = compressChunk(deflater, *chunk);
    {
      std::lock_guard<std::mutex> lock(output.mutex);
      chunk->ok = ok;
      chunk->compressed = true;
    }
    output.finished.notify_all();
  }
}

void stopWorkers(GzipOutput& output) {
  {
    std::lock_guard<std::mutex> lock(output.mutex);
    output.stopping = true;
  }
  output.work.notify_all();
  for (std::thread& worker : output.workers) worker.join();
  output.workers.clear();
}

void writeBytes(GzipOutput& output, const void* bytes, std::size_t length) {
  if (!output.failed && !writeDescriptor(output.descriptor, bytes, length)) output.failed = true;
}

// Writes a compressed chunk's piece, its content counted into the trailer.
void writeChunk(GzipOutput& output, const Chunk& chunk) {
  if (!chunk.ok) output.failed = true;
  writeBytes(output, chunk.output.data(), chunk.output.size());
  output.crc = crc32_combine(output.crc, chunk.crc, static_cast<z_off_t>(chunk.input.size()));
  output.length += chunk.input.size();
}

// Writes the chunks at the front that are compressed, in order, waiting
// for each until no more than `keep` are left unwritten.
void writeCompressed(GzipOutput& output, std::size_t keep) {
  for (;;) {
    std::unique_ptr<Chunk> chunk;
    {
      std::unique_lock<std::mutex> lock(output.mutex);
      if (output.unwritten.empty()) return;
      if (!output.unwritten.front()->compressed) {
        if (output.unwritten.size() <= keep) return;
        output.finished.wait(lock, [&] { return output.unwritten.front()->compressed; });
      }
      chunk = std::move(output.unwritten.front());
      output.unwritten.pop_front();
    }
    writeChunk(output, *chunk);
  }
}

// Starts the workers, once a second chunk shows that the content needs
// them: a scene of one chunk costs no thread. Those that start do the work;
// with none the calling thread does it.
void startWorkers(GzipOutput& output) {
  output.workersStarted = true;
  if (output.threads < 2) return;
  for (unsigned i = 0; i < output.threads; ++i) {
    try {
      output.workers.emplace_back(runWorker, std::ref(output));
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  output.mostWaiting = WAITING_A_THREAD * std::max<std::size_t>(1, output.workers.size());
}

// Hands the filling chunk on, with the content before it as its dictionary,
// and starts the next. Throws std::bad_alloc when memory runs out.
void submitFilling(GzipOutput& output, bool last) {
  if (!last && !output.workersStarted) startWorkers(output);
  std::unique_ptr<Chunk> chunk = std::move(output.filling);
  chunk->last = last;
  chunk->dictionary.swap(output.tail);
  const std::size_t keep = std::min(DICTIONARY_SIZE, chunk->input.size());
  output.tail.assign(chunk->input.end() - static_cast<std::ptrdiff_t>(keep), chunk->input.end());
  if (!last) {
    output.filling = std::make_unique<Chunk>();
    output.filling->input.reserve(GZIP_CHUNK_SIZE);
  }
  if (output.workers.empty()) {
    chunk->ok = compressChunk(output.own, *chunk);
    chunk->compressed = true;
    writeChunk(output, *chunk);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(output.mutex);
    output.uncompressed.push_back(chunk.get());
    output.unwritten.push_back(std::move(chunk));
  }
  output.work.notify_one();
  writeCompressed(output, output.mostWaiting);
}

}  // namespace

void GzipOutputCloser::operator()(GzipOutput* output) const {
  stopWorkers(*output);
  delete output;
}

GzipOutputHandle startGzipOutput(int descriptor, unsigned threads) {
  GzipOutputHandle output(new (std::nothrow) GzipOutput);
  if (!output) return nullptr;
  try {
    output->filling = std::make_unique<Chunk>();
    output->filling->input.reserve(GZIP_CHUNK_SIZE);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  output->descriptor = descriptor;
  output->crc = crc32(0L, Z_NULL, 0);
  // With one thread the calling thread compresses; with more, a worker for
  // each, the calling thread reading the content meanwhile.
  output->threads = threads;
  if (!output->own.ready) return nullptr;
  writeBytes(*output, GZIP_HEADER, sizeof GZIP_HEADER);
  return output;
}

bool writeGzip(GzipOutput& output, const void* bytes, std::size_t length) {
  const unsigned char* next = static_cast<const unsigned char*>(bytes);
  try {
    while (length > 0 && !output.failed) {
      // A full chunk is handed on only once more content comes: the last
      // one ends the stream.
      if (output.filling->input.size() == GZIP_CHUNK_SIZE) submitFilling(output, false);
      const std::size_t count = std::min(length, GZIP_CHUNK_SIZE - output.filling->input.size());
      output.filling->input.insert(output.filling->input.end(), next, next + count);
      next += count;
      length -= count;
    }
  } catch (const std::bad_alloc&) {
    output.failed = true;
  }
  return !output.failed;
}

bool finishGzip(GzipOutput& output) {
  try {
    if (output.filling) submitFilling(output, true);
  } catch (const std::bad_alloc&) {
    output.failed = true;
  }
  writeCompressed(output, 0);
  stopWorkers(output);
  unsigned char trailer[8];
  putLittleEndian32(trailer, static_cast<std::uint32_t>(output.crc));
  putLittleEndian32(trailer + 4, static_cast<std::uint32_t>(output.length));
  writeBytes(output, trailer, sizeof trailer);
  return !output.failed;
}
