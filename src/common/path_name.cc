// File-name rules shared by scenes and textures: the DDS name of a path and its file-name part.
#include "common/path_name.h"

namespace {

// Index of the first byte of the file-name part.
std::string::size_type fileNameStart(const std::string& path) {
  for (std::string::size_type i = path.size(); i > 0; --i) {
    if (path[i - 1] == '/' || path[i - 1] == '\\') return i;
  }
  return 0;
}

}  // namespace

std::string fileNamePart(std::string path) {
  path.erase(0, fileNameStart(path));
  return path;
}

std::string::size_type ddsStemLength(const std::string& name) {
  // One backward pass finds the last "." of the file-name part, if any.
  for (std::string::size_type i = name.size(); i > 0; --i) {
    const char c = name[i - 1];
    if (c == '/' || c == '\\') break;
    if (c == '.') return i - 1;
  }
  return name.size();
}

std::string ddsName(std::string name) {
  name.resize(ddsStemLength(name));
  name.append(".dds");
  return name;
}
