// File-name rules shared by scenes and textures: the DDS name of a path, its file-name part, and that part's stem and extension.
#ifndef VSC2DDS_COMMON_PATH_NAME_H_
#define VSC2DDS_COMMON_PATH_NAME_H_

#include <string>

// Returns the part of `path` after its last "/" or "\", or the whole path
// when it holds neither separator.
std::string fileNamePart(std::string path);

// Returns `name` with the extension of its file-name part replaced by ".dds":
// everything before the last "." after the last separator, then ".dds"; the
// whole name then ".dds" when its file-name part holds no ".". A "." inside a
// directory name never counts, so distinct textures keep distinct names.
std::string ddsName(std::string name);

// Returns how many leading bytes of `name` its DDS name keeps: ddsName(name)
// is that many bytes of `name` followed by ".dds". Lets callers that handle
// many names build the DDS name without a copy.
std::string::size_type ddsStemLength(const std::string& name);

// The file-name part of a path split at its last ".", in ASCII lower case:
// the stem, and the extension with its dot ("" where the part has no ".").
struct LowerNameParts {
  std::string stem;
  std::string extension;
};
LowerNameParts lowerNameParts(const std::string& path);

#endif  // VSC2DDS_COMMON_PATH_NAME_H_
