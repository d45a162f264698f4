// File-name rules shared by scenes and textures: the DDS name of a path and its file-name part.
#include "common/path_name.h"

namespace {

// Index of the first byte of the file-name part.
std::string::size_type fileNameStart(const std::string& path) {
  const std::string::size_type separator = path.find_last_of("/\\");
  return separator == std::string::npos ? 0 : separator + 1;
}

}  // namespace

std::string fileNamePart(std::string path) {
  return path.substr(fileNameStart(path));
}

std::string ddsName(std::string name) {
  const std::string::size_type dot = name.find_last_of('.');
  if (dot != std::string::npos && dot >= fileNameStart(name)) name.resize(dot);
  return name + ".dds";
}
