// Image files loaded into DevIL only once the tool has read and checked their bytes.
#ifndef VSC2DDS_TEXTURE_LOAD_IMAGE_H_
#define VSC2DDS_TEXTURE_LOAD_IMAGE_H_

#include <cstddef>
#include <string>

// Reads the file at `path` whole, decides its type (imageTypeOf) and lets
// DevIL load it into the bound image only when imageIsWellFormed holds; a
// layout DevIL would misread reaches it rewritten (ddsForDevil,
// tgaForDevil, bmpForDevil). Returns false when the file cannot be read, is
// of no accepted type, fails the check, memory runs out or it fails to load.
bool loadCheckedImage(const std::string& path);

// Does the same for the `size` bytes at `bytes`, a file named `path`.
bool loadCheckedBytes(const std::string& path, const unsigned char* bytes, std::size_t size);

#endif  // VSC2DDS_TEXTURE_LOAD_IMAGE_H_
