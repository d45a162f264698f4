// Image files loaded into DevIL only once the tool has read and checked their bytes.
#include "texture/load_image.h"

#include <cstdio>
#include <limits>
#include <new>
#include <vector>

#include <IL/il.h>

#include "check/image_check.h"
#include "dds/dds_for_devil.h"

namespace {

// Reads the whole file. Its size as the file system reports it only
// sizes the buffer: the bytes that are really there decide what is kept.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  const std::size_t CHUNK = 1 << 20;
  std::size_t expected = CHUNK;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size >= 0) expected = static_cast<std::size_t>(size) + 1;  // one more shows the end
  }
  bool ok = std::fseek(file, 0, SEEK_SET) == 0;
  try {
    while (ok) {
      const std::size_t at = bytes.size();
      bytes.resize(at + (at == 0 ? expected : CHUNK));
      const std::size_t got = std::fread(bytes.data() + at, 1, bytes.size() - at, file);
      bytes.resize(at + got);
      if (std::ferror(file) || std::feof(file)) break;
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (std::ferror(file)) ok = false;
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

ILenum devilTypeOf(ImageType type) {
  switch (type) {
    case ImageType::Png: return IL_PNG;
    case ImageType::Jpeg: return IL_JPG;
    case ImageType::Dds: return IL_DDS;
    case ImageType::Bmp: return IL_BMP;
    case ImageType::Tga: return IL_TGA;
    case ImageType::Pcx: return IL_PCX;
    case ImageType::Unknown: break;
  }
  return IL_TYPE_UNKNOWN;
}

}  // namespace

bool loadCheckedBytes(const std::string& path, const unsigned char* bytes, std::size_t size) {
  if (size > std::numeric_limits<ILuint>::max()) return false;
  const ImageType type = imageTypeOf(path, bytes, size);
  if (!imageIsWellFormed(type, bytes, size)) return false;
  // The levels below the top are dropped before DevIL decodes them.
  std::vector<unsigned char> top;
  try {
    if (type == ImageType::Dds && ddsTopLevelsOnly(bytes, size, top)) {
      bytes = top.data();
      size = top.size();
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return ilLoadL(devilTypeOf(type), bytes, static_cast<ILuint>(size)) != IL_FALSE;
}

bool loadCheckedImage(const std::string& path) {
  std::vector<unsigned char> bytes;
  return readWholeFile(path, bytes) && loadCheckedBytes(path, bytes.data(), bytes.size());
}
