// Safe replacement of files: new content is written to a temporary file beside
// its target and renamed over the target only once it is complete.
#ifndef VSC2DDS_COMMON_REPLACE_FILE_H_
#define VSC2DDS_COMMON_REPLACE_FILE_H_

#include <cstddef>
#include <functional>
#include <string>

// Creates a new temporary file in the folder of `target` by calling `create`
// with fresh names until one is free. `create` must create its file
// exclusively and leave errno at EEXIST when the name is taken. Returns the
// path created, or "" when no file could be created.
std::string createTemporaryBeside(
    const std::string& target,
    const std::function<bool(const std::string&)>& create);

// Removes a temporary file that is no longer wanted; errors are ignored, since
// the file is never seen under the target's name.
void removeTemporary(const std::string& temporary);

// Writes `size` bytes of `data` as the new content of `target`, checking every
// write, the flush and the close. Returns false when any step fails; an
// existing target is then left as it was and no temporary file remains.
bool writeFileReplacing(const std::string& target, const void* data,
                        std::size_t size);

#endif  // VSC2DDS_COMMON_REPLACE_FILE_H_
