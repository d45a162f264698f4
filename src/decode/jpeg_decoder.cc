// A libjpeg decompressor over a file in memory whose errors come back as false, shared by the tool's JPEG decodes.
#include "decode/jpeg_decoder.h"

#include <climits>

namespace {

void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->back, 1); }

void jumpOnWarning(j_common_ptr info, int level) {
  if (level < 0) jumpBack(info);  // warnings; trace messages (level >= 0) are ignored
}

// libjpeg's messages are not the tool's to print.
void ignoreMessage(j_common_ptr, int) {}

}  // namespace

JpegDecoder::JpegDecoder(bool warningsFail) {
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jumpBack;
  error.manager.emit_message = warningsFail ? jumpOnWarning : ignoreMessage;
}

bool readJpegHeader(JpegDecoder& decoder, const unsigned char* bytes, std::size_t size) {
  if (size > ULONG_MAX) return false;
  if (setjmp(decoder.error.back) != 0) return false;
  jpeg_create_decompress(&decoder.info);
  jpeg_mem_src(&decoder.info, bytes, static_cast<unsigned long>(size));
  return jpeg_read_header(&decoder.info, TRUE) == JPEG_HEADER_OK;
}
