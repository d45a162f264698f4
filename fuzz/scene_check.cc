// The scene fuzzer's check: one input through the real rewriteScene, and what must hold of the outcome.
#include "scene_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <zlib.h>

#include "scene/rewrite_scene.h"
#include "scene/scene_int.h"

namespace {

// Decompressed content beyond this is not compared; it is far more than a
// fuzzer's input can expand to.
const std::size_t CONTENT_LIMIT = 64 << 20;

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file),
                     std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the test lets an error in flushing the last bytes show in fail().
  file.close();
  return !file.fail();
}

// Returns `content` as one gzip member, or false when zlib fails.
bool gzipped(const std::string& content, std::string& compressed) {
  z_stream stream{};
  // 15 is the largest window, and adding 16 asks zlib for a gzip wrapper instead of its own.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    return false;
  }
  // deflateBound gives room for the worst case, so one deflate call with Z_FINISH can complete;
  // the string is cut to the real length afterwards.
  compressed.assign(deflateBound(&stream, content.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(&compressed[0]);
  stream.avail_out = static_cast<uInt>(compressed.size());
  const bool finished = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  compressed.resize(stream.total_out);
  deflateEnd(&stream);
  return finished;
}

// Decompresses a gzip file as gzread does, members and all. Returns false
// when zlib reports an error or the file ends early.
bool gunzipped(const std::string& path, std::string& content) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  content.clear();
  char buffer[65536];
  int count = 0;
  // At the limit the block just read is dropped and count stays positive, so overlong content is
  // cut short without counting as an error.
  while ((count = gzread(file, buffer, sizeof buffer)) > 0 &&
         content.size() < CONTENT_LIMIT) {
    content.append(buffer, static_cast<std::size_t>(count));
  }
  int error = Z_OK;
  // A file cut off in mid-stream can still end with a count of 0, so the stream's error and the
  // result of gzclose are checked too. gzerror has to come before gzclose, which frees the stream.
  gzerror(file, &error);
  const bool closed = gzclose(file) == Z_OK;
  return count >= 0 && error == Z_OK && closed;
}

// What rewriteScene returned, with the text it printed; result stays false when the capture could
// not be set up.
struct Rewrite {
  bool result = false;
  std::string out;
};

// Runs rewriteScene with standard output going to a file, to be read back.
Rewrite rewriteCapturing(const std::string& input, const std::string& output,
                         const std::string& capture) {
  Rewrite rewrite;
  // Text still buffered from earlier would otherwise land in the capture file.
  std::fflush(stdout);
  const int saved = dup(1);
  const int file = open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (saved < 0 || file < 0) {
    rewrite.out = "(standard output could not be captured)";
    return rewrite;
  }
  dup2(file, 1);
  close(file);
  rewrite.result = rewriteScene(input, output);
  // The buffer must be emptied while descriptor 1 still points at the capture; after the next dup2
  // the text would go to the real output.
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  // Standard output is in text mode: on Windows each line ends in CR LF.
  for (const char c : readFile(capture)) {
    // Only a CR directly before LF is dropped, so a lone CR within a line survives for the checks.
    if (c == '\n' && !rewrite.out.empty() && rewrite.out.back() == '\r') rewrite.out.pop_back();
    rewrite.out += c;
  }
  std::remove(capture.c_str());
  return rewrite;
}

bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Counts every directory entry, subfolders included, so anything left behind shows up.
std::size_t filesIn(const std::string& folder) {
  std::size_t files = 0;
  for (auto it = std::filesystem::directory_iterator(folder);
       it != std::filesystem::directory_iterator(); ++it) {
    ++files;
  }
  return files;
}

// Returns the first broken rule, or an empty string. The input is decoded independently of
// rewriteScene to learn what to expect, then the outcome is judged in three cases: an invalid
// header, a failed rewrite and a successful one.
std::string checkOutcome(const std::string& folder, const std::string& input,
                         const std::string& output, bool rawGzip,
                         const std::string& data) {
  // What the tool should find in the scene: the content as zlib gives it.
  std::string content = data;
  // Content that was not raw gzip was compressed by the caller, so it counts as sound without
  // being decompressed again.
  const bool sound = !rawGzip || gunzipped(input, content);
  // The length is tested first, so memcmp and the later version read stay inside the content.
  const bool validHeader =
      content.size() >= SCENE_MAGIC_LENGTH + SCENE_INT_SIZE &&
      std::memcmp(content.data(), SCENE_MAGIC, SCENE_MAGIC_LENGTH) == 0;
  // The capture lies beside the folder, not in it, so filesIn does not count it: folder /tmp/a
  // gives /tmp/a.out.
  const std::string capture = folder + ".out";

  const Rewrite first = rewriteCapturing(input, output, capture);
  const bool outputExists = std::filesystem::exists(output);
  // The input is always there, and the output is the only other file allowed.
  if (filesIn(folder) != (outputExists ? 2u : 1u)) {
    return "a temporary file stayed behind";
  }
  if (!first.out.empty() && !endsWith(first.out, "\n")) return "a line was cut";
  const std::string damaged = "File '" + input + "' is damaged!\n";
  if (sound && !validHeader) {
    if (first.result || outputExists || !first.out.empty()) {
      return "an invalid header was rewritten or reported on standard output";
    }
    return "";
  }
  if (!first.result) {
    if (outputExists) return "a failed rewrite left an output";
    // Damaged gzip data may also fail without printing anything; sound data must end with the
    // damaged line.
    if (!endsWith(first.out, damaged) && (sound || !first.out.empty())) {
      return "a failed rewrite did not end with the damaged line";
    }
    return "";
  }

  if (!sound) return "a damaged gzip file was rewritten";
  if (!outputExists) return "a rewrite reported success without an output";
  if (first.out.find(damaged) != std::string::npos) {
    return "a rewrite was reported both written and damaged";
  }
  // Only sound content with a valid header gets this far, so the version bytes exist.
  const std::int32_t version = decodeSceneInt(
      reinterpret_cast<const unsigned char*>(content.data()) + SCENE_MAGIC_LENGTH);
  if (!startsWith(first.out, "Found VintraskScene version " +
                                 std::to_string(version) + ".\nWriting to " +
                                 output + "\n")) {
    return "the header lines are wrong";
  }
  std::string rewritten;
  if (!gunzipped(output, rewritten)) return "the output does not decompress";
  const std::size_t headerSize = SCENE_MAGIC_LENGTH + SCENE_INT_SIZE;
  if (rewritten.compare(0, headerSize, content, 0, headerSize) != 0) {
    return "the output lost the signature or the version";
  }
  // Only versions 1 and 2 may differ from the input after the header; for others the decompressed
  // content must match exactly, though the compressed bytes may differ.
  if (version != 1 && version != 2) {
    return rewritten == content ? "" : "a scene without a table was changed";
  }
  // A rewritten table holds only DDS names without zero bytes, so a second
  // rewrite must reproduce it byte for byte.
  const std::string again = output + ".again";
  const Rewrite second = rewriteCapturing(output, again, capture);
  std::string twice;
  // The order matters: the second output is decompressed only if its rewrite succeeded, and
  // compared only once twice is filled.
  const bool same = second.result && gunzipped(again, twice) && twice == rewritten;
  std::remove(again.c_str());
  return same ? "" : "rewriting the output changed it";
}

}  // namespace

std::string checkSceneRewrite(const std::uint8_t* data, std::size_t size,
                              const std::string& folder) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The size test keeps an input of 0 or 1 bytes from being read past its end.
  const bool rawGzip = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
  const std::string input = folder + "/scene.vsc.gz";
  const std::string output = input + ".dds.vsc.gz";
  std::string file = bytes;
  if (!rawGzip && !gzipped(bytes, file)) return "zlib could not compress the input";
  if (!writeFile(input, file)) return "the input could not be written to " + input;
  const std::string problem = checkOutcome(folder, input, output, rawGzip, bytes);
  std::filesystem::remove(input);
  // The output is often absent here, which remove reports by returning false, not as an error.
  std::filesystem::remove(output);
  return problem;
}
