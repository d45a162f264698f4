// An OpenEXR file's header as tinyexr parses it, held while it is read and freed with its holder.
#include "format/exr_header.h"

ExrHeader::ExrHeader(const unsigned char* bytes, std::size_t size) {
  InitEXRHeader(&header_);
  EXRVersion version;
  if (ParseEXRVersionFromMemory(&version, bytes, size) != TINYEXR_SUCCESS || version.multipart ||
      version.non_image) {
    return;
  }
  const char* error = nullptr;
  parsed_ = ParseEXRHeaderFromMemory(&header_, &version, bytes, size, &error) == TINYEXR_SUCCESS;
  if (error != nullptr) FreeEXRErrorMessage(error);
}

// A failed parse may have allocated channels already; an initialised header holds nothing.
ExrHeader::~ExrHeader() { FreeEXRHeader(&header_); }
