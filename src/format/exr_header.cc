// An OpenEXR file's header as tinyexr parses it, held while it is read and freed with its holder.
#include "format/exr_header.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "format/byte_view.h"

namespace {

// The bytes of the magic number and the version, before the attributes.
const std::size_t ATTRIBUTES_AT = 8;

// tinyexr asserts, which ends the process, on two kinds of header it could
// refuse: a "tiles" attribute of other than 9 bytes, and a "type" other
// than "scanlineimage" or "tiledimage" as the tiles make it (deep data,
// another word, tiles that disagree). Walks the attributes, each name and
// type ended by a zero byte and its value the length it gives, up to the
// zero byte that ends the header, and returns false for those headers and
// for one cut short.
bool parsesSafely(const unsigned char* bytes, std::size_t size, bool tiledVersion) {
  const ByteView view{bytes, size};
  std::size_t at = ATTRIBUTES_AT;
  bool tiles = false;
  std::string type;
  for (;;) {
    if (at >= size) return false;
    if (bytes[at] == 0) break;
    const char* name = reinterpret_cast<const char*>(bytes + at);
    const std::size_t nameLength = strnlen(name, size - at);
    if (nameLength == size - at) return false;
    at += nameLength + 1;
    const std::size_t typeLength = strnlen(reinterpret_cast<const char*>(bytes + at), size - at);
    if (typeLength == size - at) return false;
    at += typeLength + 1;
    std::uint32_t length = 0;
    if (!view.le32(at, length)) return false;
    at += 4;
    if (size - at < length) return false;
    const std::string attribute(name, nameLength);
    if (attribute == "tiles" && tiledVersion) {
      if (length != 9) return false;
      tiles = true;
    } else if (attribute == "type") {
      const char* value = reinterpret_cast<const char*>(bytes + at);
      type.assign(value, strnlen(value, length));
    }
    at += length;
  }
  return type.empty() || type == (tiles ? "tiledimage" : "scanlineimage");
}

}  // namespace

ExrHeader::ExrHeader(const unsigned char* bytes, std::size_t size) {
  InitEXRHeader(&header_);
  EXRVersion version;
  if (ParseEXRVersionFromMemory(&version, bytes, size) != TINYEXR_SUCCESS || version.multipart ||
      version.non_image) {
    return;
  }
  if (!parsesSafely(bytes, size, version.tiled)) return;
  const char* error = nullptr;
  try {
    parsed_ = ParseEXRHeaderFromMemory(&header_, &version, bytes, size, &error) == TINYEXR_SUCCESS;
  } catch (const std::exception&) {
    // tinyexr's checked vector reads throw where it misreads a file.
    parsed_ = false;
  }
  if (error != nullptr) FreeEXRErrorMessage(error);
}

// A failed parse may have allocated channels already; an initialised header holds nothing.
ExrHeader::~ExrHeader() { FreeEXRHeader(&header_); }
