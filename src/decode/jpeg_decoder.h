// A libjpeg decompressor over a file in memory whose errors come back as false, shared by the tool's JPEG decodes.
#ifndef VSC2DDS_DECODE_JPEG_DECODER_H_
#define VSC2DDS_DECODE_JPEG_DECODER_H_

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

// libjpeg reports errors by calling error_exit, which must not return: it
// jumps to `back`, which each function that calls libjpeg sets in a frame
// that holds no object to destroy.
struct JpegErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

// A decompressor destroyed whatever happens. With `warningsFail`, corrupt
// data that libjpeg would paper over (its warnings) ends the decode as an
// error does; without, it is decoded as libjpeg decodes it.
struct JpegDecoder {
  jpeg_decompress_struct info{};
  JpegErrorJump error{};

  explicit JpegDecoder(bool warningsFail);
  ~JpegDecoder() { jpeg_destroy_decompress(&info); }
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;
};

// Sets `decoder` up on the `size` bytes at `bytes` and reads the header;
// returns false where libjpeg refuses it.
bool readJpegHeader(JpegDecoder& decoder, const unsigned char* bytes, std::size_t size);

#endif  // VSC2DDS_DECODE_JPEG_DECODER_H_
