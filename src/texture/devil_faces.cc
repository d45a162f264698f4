// The faces of a loaded DevIL image taken into the tool's memory as 8-bit RGBA.
#include "texture/devil_faces.h"

#include <cstring>
#include <new>

#include "dds/dds_format.h"

namespace {

// DevIL counts the faces after the first.
const ILint CUBE_EXTRA_FACES = static_cast<ILint>(dds::CUBE_FACES) - 1;

bool isRgba8() {
  return ilGetInteger(IL_IMAGE_FORMAT) == IL_RGBA &&
         ilGetInteger(IL_IMAGE_TYPE) == IL_UNSIGNED_BYTE;
}

// Copies the bound face's top level, which DevIL holds as 8-bit RGBA, with
// its rows turned top first.
bool copyTopLevel(RgbaImage& level) {
  const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
  const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
  const ILubyte* data = ilGetData();
  if (width <= 0 || height <= 0 || data == nullptr) return false;
  level.width = static_cast<unsigned>(width);
  level.height = static_cast<unsigned>(height);
  const std::size_t rowBytes = std::size_t(level.width) * 4;
  if (static_cast<std::size_t>(ilGetInteger(IL_IMAGE_SIZE_OF_DATA)) < rowBytes * level.height) {
    return false;
  }
  if (ilGetInteger(IL_IMAGE_ORIGIN) != IL_ORIGIN_LOWER_LEFT) {
    level.texels.assign(data, data + rowBytes * level.height);
    return true;
  }
  level.texels.resize(rowBytes * level.height);
  for (unsigned y = 0; y < level.height; ++y) {
    std::memcpy(level.texels.data() + std::size_t(y) * rowBytes,
                data + std::size_t(level.height - 1 - y) * rowBytes, rowBytes);
  }
  return true;
}

bool readFaces(ILuint image, std::vector<MipChain>& faces) {
  ilBindImage(image);
  const ILint extraFaces = ilGetInteger(IL_NUM_FACES);
  if (extraFaces != 0 && extraFaces != CUBE_EXTRA_FACES) return false;
  faces.assign(static_cast<std::size_t>(extraFaces) + 1, MipChain(1));
  for (ILint face = 0; face <= extraFaces; ++face) {
    // Selecting a face starts from the image itself, not from the face
    // selected before.
    ilBindImage(image);
    if (!ilActiveFace(static_cast<ILuint>(face))) return false;
    if (ilGetInteger(IL_IMAGE_DEPTH) > 1) return false;  // the check lets no volume through
    if (!isRgba8() && !ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE)) return false;
    RgbaImage& level = faces[static_cast<std::size_t>(face)][0];
    if (!copyTopLevel(level)) return false;
    if (level.width != faces[0][0].width || level.height != faces[0][0].height) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool readTopLevels(ILuint image, std::vector<MipChain>& faces) {
  bool read = false;
  try {
    read = readFaces(image, faces);
  } catch (const std::bad_alloc&) {
    read = false;
  }
  ilBindImage(image);
  if (!read) faces.clear();
  return read;
}
