// The faces of a loaded DevIL image, seen in DevIL's memory or taken into the tool's as 8-bit RGBA.
#include "decode/devil_faces.h"

#include <new>

#include "format/dds_format.h"

namespace {

// DevIL counts the faces after the first.
const ILint CUBE_EXTRA_FACES = static_cast<ILint>(dds::CUBE_FACES) - 1;

// The 8-bit layouts whose texels are read as they are. An RGB image is
// widened to RGBA by the tool as it reads it rather than by DevIL, so that
// its texels are never held at 4 bytes twice.
bool byteLayout(ByteLayout& layout) {
  if (ilGetInteger(IL_IMAGE_TYPE) != IL_UNSIGNED_BYTE) return false;
  switch (ilGetInteger(IL_IMAGE_FORMAT)) {
    case IL_RGBA: layout = {4, 0, 1, 2, true}; return true;
    case IL_BGRA: layout = {4, 2, 1, 0, true}; return true;
    case IL_RGB: layout = {3, 0, 1, 2, false}; return true;
    case IL_BGR: layout = {3, 2, 1, 0, false}; return true;
    default: return false;
  }
}

// The bound face's top level.
bool viewFace(LevelView& view) {
  if (!byteLayout(view.layout)) {
    if (!ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) || !byteLayout(view.layout)) return false;
  }
  const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
  const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
  view.texels = ilGetData();
  if (width <= 0 || height <= 0 || view.texels == nullptr) return false;
  view.width = static_cast<unsigned>(width);
  view.height = static_cast<unsigned>(height);
  const std::size_t bytes = std::size_t(view.width) * view.height * view.layout.channels;
  view.bottomFirst = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
  return static_cast<std::size_t>(ilGetInteger(IL_IMAGE_SIZE_OF_DATA)) >= bytes;
}

bool viewFaces(ILuint image, std::vector<LevelView>& faces) {
  ilBindImage(image);
  const ILint extraFaces = ilGetInteger(IL_NUM_FACES);
  if (extraFaces != 0 && extraFaces != CUBE_EXTRA_FACES) return false;
  faces.assign(static_cast<std::size_t>(extraFaces) + 1, LevelView());
  for (ILint face = 0; face <= extraFaces; ++face) {
    // Selecting a face starts from the image itself, not from the face
    // selected before.
    ilBindImage(image);
    if (!ilActiveFace(static_cast<ILuint>(face))) return false;
    if (ilGetInteger(IL_IMAGE_DEPTH) > 1) return false;  // the check lets no volume through
    LevelView& view = faces[static_cast<std::size_t>(face)];
    if (!viewFace(view)) return false;
    if (view.width != faces[0].width || view.height != faces[0].height) return false;
  }
  return true;
}

}  // namespace

bool viewTopLevels(ILuint image, std::vector<LevelView>& faces) {
  bool viewed = false;
  try {
    viewed = viewFaces(image, faces);
  } catch (const std::bad_alloc&) {
    viewed = false;
  }
  ilBindImage(image);
  if (!viewed) faces.clear();
  return viewed;
}

bool readTopLevels(ILuint image, std::vector<MipChain>& faces) {
  std::vector<LevelView> views;
  if (!viewTopLevels(image, views)) return false;
  try {
    faces.assign(views.size(), MipChain(1));
    for (std::size_t face = 0; face < views.size(); ++face) {
      readRows(views[face], 0, views[face].height, faces[face][0]);
    }
  } catch (const std::bad_alloc&) {
    faces.clear();
    return false;
  }
  return true;
}
