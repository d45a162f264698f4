// The faces of a loaded DevIL image taken into the tool's memory as 8-bit RGBA.
#include "texture/devil_faces.h"

#include <cstring>
#include <new>

#include "dds/dds_format.h"

namespace {

// DevIL counts the faces after the first.
const ILint CUBE_EXTRA_FACES = static_cast<ILint>(dds::CUBE_FACES) - 1;

// The 8-bit layouts whose texels are copied as they are, each texel's
// channels put in RGBA order; DevIL converts every other layout first. An
// RGB image is widened here rather than by DevIL, so that its texels are
// never held at 4 bytes twice.
struct ByteLayout {
  unsigned channels;
  unsigned red, green, blue;  // the byte of each within a texel
  bool alpha;
};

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

// Copies the bound face's top level, held in `layout`, as RGBA with its
// rows turned top first.
bool copyTopLevel(const ByteLayout& layout, RgbaImage& level) {
  const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
  const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
  const ILubyte* data = ilGetData();
  if (width <= 0 || height <= 0 || data == nullptr) return false;
  level.width = static_cast<unsigned>(width);
  level.height = static_cast<unsigned>(height);
  const std::size_t sourceRow = std::size_t(level.width) * layout.channels;
  if (static_cast<std::size_t>(ilGetInteger(IL_IMAGE_SIZE_OF_DATA)) < sourceRow * level.height) {
    return false;
  }
  const bool flip = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
  const std::size_t rowBytes = std::size_t(level.width) * 4;
  if (!flip && layout.channels == 4 && layout.red == 0) {
    level.texels.assign(data, data + rowBytes * level.height);
    return true;
  }
  level.texels.resize(rowBytes * level.height);
  for (unsigned y = 0; y < level.height; ++y) {
    const ILubyte* source = data + std::size_t(flip ? level.height - 1 - y : y) * sourceRow;
    unsigned char* target = level.texels.data() + std::size_t(y) * rowBytes;
    if (layout.channels == 4 && layout.red == 0) {
      std::memcpy(target, source, rowBytes);
      continue;
    }
    for (unsigned x = 0; x < level.width; ++x, source += layout.channels, target += 4) {
      target[0] = source[layout.red];
      target[1] = source[layout.green];
      target[2] = source[layout.blue];
      target[3] = layout.alpha ? source[3] : 255;
    }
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
    ByteLayout layout;
    if (!byteLayout(layout)) {
      if (!ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) || !byteLayout(layout)) return false;
    }
    RgbaImage& level = faces[static_cast<std::size_t>(face)][0];
    if (!copyTopLevel(layout, level)) return false;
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
