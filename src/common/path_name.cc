// File-name rules shared by scenes and textures: the DDS name of a path, its file-name part, and that part's stem and extension.
#include "common/path_name.h"

#include <cctype>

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

LowerNameParts lowerNameParts(const std::string& path) {
  std::string name = fileNamePart(path);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {name, ""};
  return {name.substr(0, dot), name.substr(dot)};
}
