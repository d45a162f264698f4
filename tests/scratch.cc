// Test helpers: a scratch folder per test and whole-file reads and writes, plain and gzip.
#include "scratch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <zlib.h>

namespace fs = std::filesystem;

void ScratchTest::SetUp() {
  std::random_device random;
  const ::testing::TestInfo* test =
      ::testing::UnitTest::GetInstance()->current_test_info();
  // The random number keeps apart runs of the same test that share the temporary folder.
  std::string name = "vsc2dds-" + std::string(test->name()) + "-" +
                     std::to_string(random());
  // Names of parameterized tests contain "/", which would otherwise create nested folders, and
  // teardown would remove only the innermost.
  std::replace(name.begin(), name.end(), '/', '_');
  const fs::path folder = fs::temp_directory_path() / name;
  fs::create_directories(folder);
  folder_ = folder.string();
}

void ScratchTest::TearDown() {
  std::error_code ignored;
  // Restore permissions a test took away, so that the folder can go.
  for (auto it = fs::recursive_directory_iterator(folder_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // The iterator enters a folder only when it is advanced, so restoring the folder's permissions
    // here comes in time for its contents to be listed. Errors are ignored, as cleanup should not
    // fail a test.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                    ignored);
  }
  fs::remove_all(folder_, ignored);
}

std::string ScratchTest::path(const std::string& name) const {
  return folder_ + "/" + name;
}

std::vector<std::string> ScratchTest::folderNames() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order, so the names are sorted to let tests compare whole
  // lists.
  std::sort(names.begin(), names.end());
  return names;
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string readFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file),
                     std::istreambuf_iterator<char>());
}

// Returns void because ASSERT_TRUE needs that; a failure ends this function only, and the calling
// test runs on.
void writeFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(file.good()) << "cannot write " << path;
}

bool fileExists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

std::string gzipBytes(const std::string& content) {
  z_stream stream{};
  // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
  // own format.
  EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16,
                         8, Z_DEFAULT_STRATEGY),
            Z_OK);
  // deflateBound gives the worst-case size, so the single deflate call below can finish the
  // stream; the string is then cut to the bytes really written.
  std::string compressed(deflateBound(&stream, content.size()), '\0');
  stream.next_in =
      reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(&compressed[0]);
  stream.avail_out = static_cast<uInt>(compressed.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  compressed.resize(stream.total_out);
  deflateEnd(&stream);
  return compressed;
}

void writeGzipFile(const std::string& path, const std::string& content) {
  writeFileBytes(path, gzipBytes(content));
}

std::string readGzipFile(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr) << "cannot open " << path;
  if (file == nullptr) return "";
  std::string content;
  char buffer[65536];
  int count = 0;
  while ((count = gzread(file, buffer, sizeof buffer)) > 0) {
    content.append(buffer, static_cast<std::size_t>(count));
  }
  // gzread returns 0 at the end of the data and a negative value on an error, so the loop stops
  // for both and this check tells them apart.
  EXPECT_EQ(count, 0) << path << " does not decompress";
  // gzclose reports a stream that broke off in the middle, which the reads alone may not reveal.
  EXPECT_EQ(gzclose(file), Z_OK) << path << " is not a complete gzip file";
  return content;
}
