// Test helpers: a scratch folder per test and whole-file reads and writes, plain and gzip.
#ifndef VSC2DDS_TESTS_SCRATCH_H_
#define VSC2DDS_TESTS_SCRATCH_H_

#include <string>
#include <vector>

#include <gtest/gtest.h>

// A fixture that gives each test a new empty folder, removed afterwards.
class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Returns the path of `name` inside the scratch folder.
  std::string path(const std::string& name) const;
  // Returns the sorted names in the scratch folder.
  std::vector<std::string> folderNames() const;

  std::string folder_;
};

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

// Returns `content` compressed as one gzip member, as zlib writes it.
std::string gzipBytes(const std::string& content);
// Writes `content` as a gzip file.
void writeGzipFile(const std::string& path, const std::string& content);
// Returns the decompressed content of a gzip file; fails the test when the
// file does not decompress cleanly.
std::string readGzipFile(const std::string& path);

#endif  // VSC2DDS_TESTS_SCRATCH_H_
