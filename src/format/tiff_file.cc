// TIFF files held in memory, opened with libtiff at their first page, its messages kept off the console.
#include "format/tiff_file.h"

#include <cstring>

namespace {

TiffSource& sourceOf(thandle_t handle) { return *static_cast<TiffSource*>(handle); }

tmsize_t readBytes(thandle_t handle, void* buffer, tmsize_t count) {
  TiffSource& source = sourceOf(handle);
  if (count < 0 || source.at >= source.size) return 0;
  const std::uint64_t left = source.size - source.at;
  const std::uint64_t copied = std::uint64_t(count) < left ? std::uint64_t(count) : left;
  std::memcpy(buffer, source.bytes + source.at, copied);
  source.at += copied;
  return static_cast<tmsize_t>(copied);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return -1; }

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
  TiffSource& source = sourceOf(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = source.at;
  if (whence == SEEK_END) base = source.size;
  // Offsets are unsigned: a move back from the current place or the end
  // arrives as a huge value that wraps round.
  source.at = base + offset;
  return source.at;
}

int closeNothing(thandle_t) { return 0; }

toff_t sizeOf(thandle_t handle) { return sourceOf(handle).size; }

// The bytes are libtiff's to read in place, as a mapped file's would be.
int mapBytes(thandle_t handle, void** base, toff_t* size) {
  TiffSource& source = sourceOf(handle);
  *base = const_cast<unsigned char*>(source.bytes);
  *size = source.size;
  return 1;
}

void unmapNothing(thandle_t, void*, toff_t) {}

int dropMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

TiffHandle openTiff(TiffSource& source) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, TIFF_MOST_ALLOCATION);
  TIFFOpenOptionsSetErrorHandlerExtR(options, dropMessage, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, dropMessage, nullptr);
  source.at = 0;
  TIFF* tiff = TIFFClientOpenExt("image", "r", &source, readBytes, writeNothing, seekTo,
                                 closeNothing, sizeOf, mapBytes, unmapNothing, options);
  TIFFOpenOptionsFree(options);
  return TiffHandle(tiff);
}
