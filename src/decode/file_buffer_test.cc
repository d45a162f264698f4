// Tests of a file's buffer: read whole whatever its size says, or read on as far as asked, and a file that shrinks or grows under it.
#include "decode/file_buffer.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "scratch.h"

namespace {

class FileBufferTest : public ScratchTest {};

std::string bytesOf(const FileBuffer& buffer, std::size_t count) {
  return std::string(reinterpret_cast<const char*>(buffer.data()), count);
}

// Bytes that differ from place to place, so that a part read at the wrong
// offset shows.
std::string numbered(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

}  // namespace

TEST_F(FileBufferTest, ReadsEveryFileWholeWhatever) {
  const struct {
    const char* what;
    std::size_t size;
    std::size_t head;
  } cases[] = {{"empty", 0, 64}, {"shorter than the head", 10, 64}, {"the head", 64, 64},
               {"past the head", 10000, 64}, {"past a chunk", (std::size_t(9) << 20) + 3, 64}};
  for (const auto& c : cases) {
    const std::string bytes = numbered(c.size);
    writeFileBytes(path("f"), bytes);
    FileBuffer buffer;
    ASSERT_TRUE(buffer.open(path("f"), c.head)) << c.what;
    EXPECT_EQ(buffer.size(), c.size) << c.what;
    // A file as long as it says is read into the buffer it opened with,
    // never copied into a larger one (which would hold it twice).
    const unsigned char* opened = buffer.data();
    ASSERT_TRUE(buffer.readRest()) << c.what;
    if (c.size > 0) {
      EXPECT_EQ(buffer.data(), opened) << c.what;
    }
    ASSERT_EQ(buffer.size(), c.size) << c.what;
    EXPECT_EQ(buffer.read(), c.size) << c.what;
    EXPECT_TRUE(bytesOf(buffer, buffer.size()) == bytes) << c.what;
  }
  FileBuffer missing;
  EXPECT_FALSE(missing.open(path("missing"), 64));
}

TEST_F(FileBufferTest, ReadsOnAsFarAsAskedAndFailsWhereTheFileShrank) {
  const std::size_t size = std::size_t(20) << 20;
  const std::string bytes = numbered(size);
  writeFileBytes(path("f"), bytes);
  FileBuffer buffer;
  ASSERT_TRUE(buffer.open(path("f"), 100));
  EXPECT_GE(buffer.read(), 100u);
  EXPECT_LT(buffer.read(), size) << "the head alone is read";
  ASSERT_TRUE(buffer.readTo(size / 2));
  EXPECT_LT(buffer.read(), size) << "only a few MiB past what was asked";
  EXPECT_TRUE(bytesOf(buffer, size / 2) == bytes.substr(0, size / 2));
  // The size the file had when it opened stands; bytes it no longer holds
  // are a failed read, not a buffer of zeros taken for texels.
  std::filesystem::resize_file(path("f"), size - 1000);
  EXPECT_TRUE(buffer.readTo(size - 1000));
  EXPECT_FALSE(buffer.readTo(size));
  EXPECT_TRUE(bytesOf(buffer, size - 1000) == bytes.substr(0, size - 1000));
}

TEST_F(FileBufferTest, TheRestOfAFileThatGrewIsReadToItsNewEnd) {
  writeFileBytes(path("f"), numbered(5000));
  FileBuffer buffer;
  ASSERT_TRUE(buffer.open(path("f"), 64));
  std::ofstream(path("f"), std::ios::binary | std::ios::app) << std::string(3000, 'x');
  ASSERT_TRUE(buffer.readRest());
  EXPECT_TRUE(bytesOf(buffer, buffer.size()) == numbered(5000) + std::string(3000, 'x'));
}
