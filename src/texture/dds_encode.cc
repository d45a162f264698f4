// DDS encoding in memory, so that the tool itself writes the file and sees every write error.
#include "texture/dds_encode.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

namespace {

const std::uint64_t DDS_HEADER_SIZE = 128;
const std::uint64_t DXT_BLOCK_SIZE = 16;  // DXT3 and DXT5; DXT1 needs 8
const std::uint64_t SIZE_SLACK = 1024;

// An upper bound of the DDS size of the bound image: the header and a full
// mip chain of the largest blocks for every face. Computing it is cheap,
// whereas DevIL answers a size query by encoding the whole image.
std::uint64_t ddsSizeBound() {
  std::uint64_t width = std::max<ILint>(1, ilGetInteger(IL_IMAGE_WIDTH));
  std::uint64_t height = std::max<ILint>(1, ilGetInteger(IL_IMAGE_HEIGHT));
  std::uint64_t depth = std::max<ILint>(1, ilGetInteger(IL_IMAGE_DEPTH));
  const std::uint64_t faces = std::max<ILint>(0, ilGetInteger(IL_NUM_FACES)) + 1;
  std::uint64_t chain = 0;
  for (;;) {
    chain += (width + 3) / 4 * ((height + 3) / 4) * depth * DXT_BLOCK_SIZE;
    if (width == 1 && height == 1 && depth == 1) break;
    width = std::max<std::uint64_t>(1, width / 2);
    height = std::max<std::uint64_t>(1, height / 2);
    depth = std::max<std::uint64_t>(1, depth / 2);
  }
  return DDS_HEADER_SIZE + faces * chain + SIZE_SLACK;
}

bool resizeBuffer(std::vector<unsigned char>& buffer, std::uint64_t size) {
  try {
    buffer.resize(static_cast<std::size_t>(size));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Encodes into a buffer of `capacity` bytes. Returns the size written, or 0
// when the encoding failed or did not fit with room to spare.
ILuint encodeInto(ILuint image, std::vector<unsigned char>& dds,
                  std::uint64_t capacity) {
  if (capacity > std::numeric_limits<ILuint>::max()) return 0;
  if (!resizeBuffer(dds, capacity)) return 0;
  // A DDS save leaves the last mip level bound, so every save binds afresh.
  ilBindImage(image);
  const ILuint written =
      ilSaveL(IL_DDS, dds.data(), static_cast<ILuint>(capacity));
  ilBindImage(image);
  return written;
}

}  // namespace

bool encodeDds(ILuint image, std::vector<unsigned char>& dds) {
  ilBindImage(image);
  const std::uint64_t bound = ddsSizeBound();
  ILuint written = encodeInto(image, dds, bound);
  if (written > 0 && written < bound) {
    dds.resize(written);
    return true;
  }
  // The bound did not hold for this image: ask DevIL for the exact size.
  const ILuint size = ilSaveL(IL_DDS, nullptr, 0);
  ilBindImage(image);
  if (size == 0) return false;
  written = encodeInto(image, dds, size);
  return written == size;
}
