// Image files decoded only once the tool has read and checked their bytes: by the tool where DevIL would misread them, else by DevIL.
#include "decode/load_image.h"

#include <cstdio>
#include <limits>
#include <new>
#include <vector>

#include "common/files.h"
#include "decode/devil_faces.h"
#include "decode/image_formats.h"

namespace {

// Reads the whole file. Its size as the file system reports it only
// sizes the buffer: the bytes that are really there decide what is kept.
bool readWholeFile(const std::string& path, UninitializedBytes& bytes) {
  std::FILE* file = openForReading(path);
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

// DevIL's load of what the tool leaves it, from the bytes its format
// gives DevIL.
bool loadWithDevil(const ImageFormat& format, const CheckedImage& checked,
                   const unsigned char* bytes, std::size_t size, ILuint image,
                   std::vector<LevelView>& faces) {
  std::vector<unsigned char> rewritten;
  if (format.forDevil != nullptr) format.forDevil(checked, bytes, size, rewritten);
  if (size > std::numeric_limits<ILuint>::max()) return false;
  return format.devilType != IL_TYPE_UNKNOWN &&
         ilLoadL(format.devilType, bytes, static_cast<ILuint>(size)) != IL_FALSE &&
         viewTopLevels(image, faces);
}

// loadCheckedBytes, and with `releaseAsRead` (the whole file in a buffer
// of allocateMemory, freed after) the decode gives back what it has read.
bool loadChecked(const std::string& path, const unsigned char* bytes, std::size_t size,
                 bool releaseAsRead, ILuint image, LoadedImage& loaded, DecodedRows* rows) {
  loaded = LoadedImage();
  bool ok = false;
  try {
    // Each file is checked once: the decode reads the layout its check read.
    CheckedImage checked;
    if (!checkImage(imageTypeOf(path, bytes, size), bytes, size, checked)) return false;
    const ImageFormat& format = *imageFormatOf(checked.type);
    const OwnDecode own = format.decode({bytes, size, checked, releaseAsRead, rows}, loaded);
    if (own == OwnDecode::NotHere) {
      ok = loadWithDevil(format, checked, bytes, size, image, loaded.faces);
    } else {
      ok = own == OwnDecode::Decoded;
      // A decode of the whole image holds its faces; one row by row, its view.
      if (loaded.faces.empty()) {
        for (const RgbaImage& face : loaded.decoded) loaded.faces.push_back(viewOf(face));
      }
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) loaded = LoadedImage();
  return ok;
}

}  // namespace

bool loadCheckedBytes(const std::string& path, const unsigned char* bytes, std::size_t size,
                      ILuint image, LoadedImage& loaded, DecodedRows* rows) {
  return loadChecked(path, bytes, size, false, image, loaded, rows);
}

bool loadCheckedImage(const std::string& path, ILuint image, LoadedImage& loaded,
                      DecodedRows* rows) {
  UninitializedBytes bytes;
  return readWholeFile(path, bytes) &&
         loadChecked(path, bytes.data(), bytes.size(), true, image, loaded, rows);
}
