// Safe replacement of files: new content is written to a temporary file beside
// its target and renamed over the target only once it is complete.
#ifndef VSC2DDS_COMMON_REPLACE_FILE_H_
#define VSC2DDS_COMMON_REPLACE_FILE_H_

#include <cstddef>
#include <functional>
#include <string>

// A new file that grows beside its target under a temporary name and takes
// the target's place only when committed. A file that is never committed is
// removed when the object goes; the target is then as it was.
class PendingFile {
 public:
  // Creates the temporary file beside `target` by calling `create` with fresh
  // names until one is free. `create` must create its file exclusively and
  // leave errno at EEXIST when the name is taken. Names taken by others, such
  // as the leftovers of killed runs, are skipped and never touched.
  PendingFile(std::string target, const std::function<bool(const std::string&)>& create);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Returns false when no temporary file could be created.
  bool created() const { return !temporary_.empty(); }
  // Renames the temporary file over the target. Returns false when there is
  // no temporary file or the rename fails; the target is then as it was.
  bool commit();

 private:
  std::string target_;
  std::string temporary_;  // "" when none was created, or once committed
};

// Writes `size` bytes of `data` as the new content of `target`, checking every
// write, the flush and the close. Returns false when any step fails; an
// existing target is then left as it was and no temporary file remains.
bool writeFileReplacing(const std::string& target, const void* data,
                        std::size_t size);

#endif  // VSC2DDS_COMMON_REPLACE_FILE_H_
