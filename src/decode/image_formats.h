// The image formats in one table that every load enters: how a file is known to be of one, its check, and who decodes it.
#ifndef VSC2DDS_DECODE_IMAGE_FORMATS_H_
#define VSC2DDS_DECODE_IMAGE_FORMATS_H_

#include <cstddef>
#include <string>
#include <vector>

#include <IL/il.h>

#include "decode/file_buffer.h"
#include "decode/load_image.h"
#include "decode/own_decode.h"
#include "format/image_check.h"

// What a format's decode is given: a checked file and what the load asks.
struct DecodeCall {
  const unsigned char* bytes;
  std::size_t size;
  const CheckedImage& checked;
  bool releaseAsRead;  // the file's buffer may be given back as it is read
  DecodedRows* rows;   // told of the rows where the decode goes row by row
  // Where given, `bytes` is this file's buffer, read only as far as its
  // head: the decode reads on (readTo) as it goes. Only for the formats
  // that stream.
  FileBuffer* file;
};

// One format the tool accepts. A format is added here alone.
struct ImageFormat {
  ImageType type;
  const char* name;  // as the documentation names it
  // True where the file's first bytes are the format's signature; null for
  // the formats known by their extension alone.
  bool (*hasSignature)(const unsigned char* bytes, std::size_t size);
  // The extensions that name it where no signature does, lower case, each
  // with its dot; none for the formats known by their signature.
  std::vector<std::string> extensions;
  // The format's check, which puts the layout it read into `checked`.
  bool (*check)(const unsigned char* bytes, std::size_t size, CheckedImage& checked);
  // The tool's own decode into `loaded`'s `decoded` or, row by row, its
  // `texels` and `faces`; NotHere for the layouts it leaves to DevIL.
  OwnDecode (*decode)(const DecodeCall& call, LoadedImage& loaded);
  // DevIL's loader for what the tool leaves it (IL_TYPE_UNKNOWN for none),
  // and where given, the bytes it loads from in place of the file's.
  ILenum devilType;
  void (*forDevil)(const CheckedImage& checked, const unsigned char*& bytes, std::size_t& size,
                   std::vector<unsigned char>& rewritten);
  // True where the check reads no more than the file's head (HEAD_BYTES)
  // and the decode reads the file front to back through DecodeCall::file,
  // so that a large file is read as it is decoded and never held whole.
  bool streams = false;
};

// The bytes of a file read before its type is known: enough for every
// signature and for the header of a format that streams.
const std::size_t HEAD_BYTES = std::size_t(64) << 10;

// The formats, one for each type but Unknown, in the order their
// signatures are tried.
const std::vector<ImageFormat>& imageFormats();

// Returns the entry of `type`, or null for Unknown.
const ImageFormat* imageFormatOf(ImageType type);

// Returns the type of the first format whose signature the `size` bytes at
// `bytes` open with, or Unknown.
ImageType signedTypeOf(const unsigned char* bytes, std::size_t size);

// Returns the type of a file of `size` bytes at `bytes` named `path`: the
// first format whose signature it opens with (signedTypeOf), else the one its extension
// names (in any case); a file with neither is taken for a TGA file when it
// passes checkTga. Unknown for everything else.
ImageType imageTypeOf(const std::string& path, const unsigned char* bytes, std::size_t size);

// Returns true when the `size` bytes at `bytes` are a well-formed file of
// `type`: every structure its decoder walks lies within the bytes, every
// count and dimension is one the format allows, both sides pass sidesFit,
// and the texels claimed fit what the bytes can hold. `checked` gets the
// type and what the check read; false for ImageType::Unknown.
bool checkImage(ImageType type, const unsigned char* bytes, std::size_t size,
                CheckedImage& checked);

#endif  // VSC2DDS_DECODE_IMAGE_FORMATS_H_
