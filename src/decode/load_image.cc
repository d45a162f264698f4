// Image files decoded only once the tool has read and checked their bytes: by the tool where DevIL would misread them, else by DevIL.
#include "decode/load_image.h"

#include <cstdio>
#include <limits>
#include <new>
#include <vector>

#include "decode/devil_faces.h"
#include "decode/file_buffer.h"
#include "decode/image_formats.h"

namespace {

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

// loadCheckedBytes of a file of `type`, and with `releaseAsRead` (the
// file in a buffer of allocateMemory, freed after) the decode gives back
// what it has read. Where `file` is given, `bytes` is its buffer, read as
// far as the head.
bool loadChecked(ImageType type, const unsigned char* bytes, std::size_t size, bool releaseAsRead,
                 FileBuffer* file, ILuint image, LoadedImage& loaded, DecodedRows* rows) {
  loaded = LoadedImage();
  bool ok = false;
  try {
    // Each file is checked once: the decode reads the layout its check read.
    CheckedImage checked;
    if (!checkImage(type, bytes, size, checked)) return false;
    const ImageFormat& format = *imageFormatOf(checked.type);
    const OwnDecode own = format.decode({bytes, size, checked, releaseAsRead, rows, file}, loaded);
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
  return loadChecked(imageTypeOf(path, bytes, size), bytes, size, false, nullptr, image, loaded,
                     rows);
}

bool loadCheckedImage(const std::string& path, ILuint image, LoadedImage& loaded,
                      DecodedRows* rows) {
  loaded = LoadedImage();
  FileBuffer file;
  if (!file.open(path, HEAD_BYTES)) return false;
  // A file whose signature names a format that streams is read on by its
  // decode; any other is read whole before its type is decided.
  if (file.read() < file.size()) {
    const ImageFormat* signedFormat = imageFormatOf(signedTypeOf(file.data(), file.read()));
    if (signedFormat != nullptr && signedFormat->streams) {
      return loadChecked(signedFormat->type, file.data(), file.size(), true, &file, image, loaded, rows);
    }
  }
  return file.readRest() && loadChecked(imageTypeOf(path, file.data(), file.size()), file.data(),
                                        file.size(), true, nullptr, image, loaded, rows);
}
