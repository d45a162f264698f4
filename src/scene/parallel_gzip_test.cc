// Tests of the gzip output compressed on every thread: one member that any inflate reads whole, the same bytes at every thread count, and write failures.
#include "scene/parallel_gzip.h"

#include <fcntl.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/files.h"
#include "scratch.h"

namespace {

// Content that deflate finds matches in, some of them 32 KiB back and so
// across the chunks' borders: a run of 20 KiB of noise, repeated.
std::string repeatingContent(std::size_t size) {
  std::string block(20000, '\0');
  std::uint32_t state = 1;
  for (char& c : block) {
    state = state * 1664525 + 1013904223;
    c = static_cast<char>(state >> 24);
  }
  std::string content;
  while (content.size() < size) content += block;
  content.resize(size);
  return content;
}

// Inflates the first gzip member of `file` (its CRC-32 and length checked
// by zlib) into `content`; `rest` gets the bytes after it. False where the
// member is not whole and sound.
bool inflateFirstMember(const std::string& file, std::string& content, std::size_t& rest) {
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data()));
  stream.avail_in = static_cast<uInt>(file.size());
  content.clear();
  int result = Z_OK;
  while (result == Z_OK) {
    char buffer[65536];
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    content.append(buffer, sizeof buffer - stream.avail_out);
  }
  rest = stream.avail_in;
  inflateEnd(&stream);
  return result == Z_STREAM_END;
}

class ParallelGzipTest : public ScratchTest {
 protected:
  // Writes `content` through an output of `threads` threads in pieces of
  // `piece` bytes into a file, and returns the file's bytes; "" where a
  // call failed.
  std::string written(const std::string& content, unsigned threads, std::size_t piece) {
    const std::string name = path("out.gz");
    removeFile(name);
    const int descriptor = createExclusiveDescriptor(name);
    if (descriptor < 0) return "";
    bool ok = true;
    {
      GzipOutputHandle output = startGzipOutput(descriptor, threads);
      ok = output != nullptr;
      for (std::size_t at = 0; ok && at < content.size(); at += piece) {
        ok = writeGzip(*output, content.data() + at, std::min(piece, content.size() - at));
      }
      ok = ok && finishGzip(*output);
    }
    ok = closeDescriptor(descriptor) && ok;
    return ok ? readFileBytes(name) : "";
  }
};

}  // namespace

TEST_F(ParallelGzipTest, OneMemberHoldsTheContentAtEveryThreadCountAndSize) {
  const std::size_t chunk = GZIP_CHUNK_SIZE;
  const struct {
    const char* what;
    std::size_t size;
  } sizes[] = {{"empty", 0},           {"one byte", 1},        {"a chunk less one", chunk - 1},
               {"a chunk", chunk},     {"a chunk and one", chunk + 1},
               {"many chunks", 9 * chunk + 12345}};
  for (const auto& size : sizes) {
    const std::string content = repeatingContent(size.size);
    std::string single;
    for (const unsigned threads : {1u, 2u, 7u}) {
      // Pieces smaller than a chunk, and larger.
      for (const std::size_t piece : {std::size_t(1000), 3 * chunk + 7}) {
        const std::string file = written(content, threads, piece);
        const std::string what = std::string(size.what) + ", " + std::to_string(threads) +
                                 " threads, pieces of " + std::to_string(piece);
        ASSERT_FALSE(file.empty()) << what;
        std::string back;
        std::size_t rest = 0;
        ASSERT_TRUE(inflateFirstMember(file, back, rest)) << what;
        EXPECT_EQ(rest, 0u) << what << ": bytes after the first member";
        EXPECT_TRUE(back == content) << what << ": other content";
        // The chunks alone decide the bytes, not the threads or the pieces.
        if (single.empty()) single = file;
        EXPECT_TRUE(file == single) << what << ": other bytes than one thread's";
      }
    }
  }
}

TEST_F(ParallelGzipTest, ChunksCompressAsOneStreamWould) {
  // Each chunk starts with the 32 KiB before it as its dictionary: the
  // repeats that cross a border still cost a match, not their bytes again.
  const std::string content = repeatingContent(40 * GZIP_CHUNK_SIZE);
  const std::string file = written(content, 4, 65536);
  ASSERT_FALSE(file.empty());
  uLongf bound = compressBound(static_cast<uLong>(content.size()));
  std::vector<Bytef> single(bound);
  ASSERT_EQ(compress2(single.data(), &bound, reinterpret_cast<const Bytef*>(content.data()),
                      static_cast<uLong>(content.size()), Z_DEFAULT_COMPRESSION),
            Z_OK);
  EXPECT_LT(double(file.size()), 1.01 * double(bound) + 64)
      << file.size() << " bytes against one stream's " << bound;
}

#if defined(__linux__)
TEST_F(ParallelGzipTest, AFailedWriteFailsTheOutput) {
  // /dev/full refuses every write with ENOSPC, as a full disk does.
  const int descriptor = open("/dev/full", O_WRONLY);
  ASSERT_GE(descriptor, 0);
  for (const unsigned threads : {1u, 4u}) {
    GzipOutputHandle output = startGzipOutput(descriptor, threads);
    ASSERT_NE(output, nullptr);
    const std::string content = repeatingContent(5 * GZIP_CHUNK_SIZE);
    bool wrote = true;
    for (std::size_t at = 0; at < content.size(); at += 4096) {
      wrote = writeGzip(*output, content.data() + at, 4096) && wrote;
    }
    EXPECT_FALSE(wrote && finishGzip(*output)) << threads << " threads";
  }
  closeDescriptor(descriptor);
}
#endif
