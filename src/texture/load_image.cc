// Image files loaded into DevIL only once the tool has read and checked their bytes.
#include "texture/load_image.h"

#include <cstdio>
#include <limits>
#include <new>
#include <vector>

#include <IL/il.h>

#include "check/image_check.h"
#include "dds/dds_for_devil.h"
#include "texture/rewrite_for_devil.h"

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

// Returns the type of the file DevIL is to read in place of a checked one,
// put into `out`, or ImageType::Unknown when DevIL reads it as it is.
ImageType rewriteForDevil(ImageType type, const unsigned char* bytes, std::size_t size,
                          std::vector<unsigned char>& out) {
  switch (type) {
    case ImageType::Dds: return ddsForDevil(bytes, size, out) ? ImageType::Dds : ImageType::Unknown;
    case ImageType::Tga: return tgaForDevil(bytes, size, out);
    case ImageType::Bmp: return bmpForDevil(bytes, size, out);
    default: return ImageType::Unknown;
  }
}

}  // namespace

bool loadCheckedBytes(const std::string& path, const unsigned char* bytes, std::size_t size) {
  if (size > std::numeric_limits<ILuint>::max()) return false;
  ImageType type = imageTypeOf(path, bytes, size);
  if (!imageIsWellFormed(type, bytes, size)) return false;
  std::vector<unsigned char> rewritten;
  try {
    const ImageType rewrittenType = rewriteForDevil(type, bytes, size, rewritten);
    if (rewrittenType != ImageType::Unknown) {
      type = rewrittenType;
      bytes = rewritten.data();
      size = rewritten.size();
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (size > std::numeric_limits<ILuint>::max()) return false;
  return ilLoadL(devilTypeOf(type), bytes, static_cast<ILuint>(size)) != IL_FALSE;
}

bool loadCheckedImage(const std::string& path) {
  std::vector<unsigned char> bytes;
  return readWholeFile(path, bytes) && loadCheckedBytes(path, bytes.data(), bytes.size());
}
