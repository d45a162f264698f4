// Image files decoded only once the tool has read and checked their bytes: by the tool where DevIL would misread them, else by DevIL.
#include "decode/load_image.h"

#include <cstdio>
#include <limits>
#include <new>
#include <vector>

#include "check/image_check.h"
#include "common/files.h"
#include "decode/decode_bmp.h"
#include "decode/decode_cmyk_jpeg.h"
#include "decode/decode_dds.h"
#include "decode/decode_gif.h"
#include "decode/decode_pcx.h"
#include "decode/decode_psd.h"
#include "decode/decode_tga.h"
#include "decode/decode_tiff.h"
#include "decode/devil_faces.h"
#include "decode/rewrite_for_devil.h"

namespace {

// Reads the whole file. Its size as the file system reports it only
// sizes the buffer: the bytes that are really there decide what is kept.
bool readWholeFile(const std::string& path, UninitializedBytes& bytes) {
  std::FILE* file = openForReading(path);
  if (file == nullptr) return false;
  const std::size_t CHUNK = 1 << 20;
  std::size_t expected = CHUNK;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size >= 0) expected = static_cast<std::size_t>(size) + 1;  // one more shows the end
  }
  bool ok = std::fseek(file, 0, SEEK_SET) == 0;
  try {
    while (ok) {
      const std::size_t at = bytes.size();
      bytes.resize(at + (at == 0 ? expected : CHUNK));
      const std::size_t got = std::fread(bytes.data() + at, 1, bytes.size() - at, file);
      bytes.resize(at + got);
      if (std::ferror(file) || std::feof(file)) break;
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (std::ferror(file)) ok = false;
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

ILenum devilTypeOf(ImageType type) {
  switch (type) {
    case ImageType::Png: return IL_PNG;
    case ImageType::Jpeg: return IL_JPG;
    case ImageType::Bmp: return IL_BMP;
    case ImageType::Pcx: return IL_PCX;
    default: break;  // the tool decodes the others itself
  }
  return IL_TYPE_UNKNOWN;
}

// DevIL misreads narrow and wide channels, 16-bit grey with alpha, TGA
// rows stored from the right, DDS pitches and DXT endpoints, OS/2 BMP
// palettes, monochrome PCX and CMYK JPEG, and its PSD and GIF readers are
// unhardened: the tool decodes those itself, TIFF through libtiff and CMYK
// JPEG through libjpeg.
bool alwaysDecodedByTool(ImageType type) {
  return type == ImageType::Dds || type == ImageType::Tga || type == ImageType::Tiff ||
         type == ImageType::Psd || type == ImageType::Gif;
}

// Asked of checked bytes only.
bool decodedByTool(ImageType type, const unsigned char* bytes, std::size_t size) {
  return alwaysDecodedByTool(type) || (type == ImageType::Jpeg && jpegIsCmyk(bytes, size)) ||
         (type == ImageType::Bmp && bmpNeedsOwnDecode(bytes, size)) ||
         (type == ImageType::Pcx && pcxNeedsOwnDecode(bytes, size));
}

bool decodeOwn(ImageType type, const unsigned char* bytes, std::size_t size,
               std::vector<RgbaImage>& decoded, StoredBlocks& stored) {
  if (type == ImageType::Dds) return decodeDds(bytes, size, decoded, &stored);
  decoded.resize(1);
  switch (type) {
    case ImageType::Tga: return decodeTga(bytes, size, decoded[0]);
    case ImageType::Pcx: return decodePcx(bytes, size, decoded[0]);
    case ImageType::Tiff: return decodeTiff(bytes, size, decoded[0]);
    case ImageType::Psd: return decodePsd(bytes, size, decoded[0]);
    case ImageType::Gif: return decodeGif(bytes, size, decoded[0]);
    case ImageType::Jpeg: return decodeCmykJpeg(bytes, size, decoded[0]);
    default: return decodeBmp(bytes, size, decoded[0]);
  }
}

bool loadWithDevil(ImageType type, const unsigned char* bytes, std::size_t size, ILuint image,
                   std::vector<LevelView>& faces) {
  std::vector<unsigned char> rewritten;
  if (type == ImageType::Bmp && bmpForDevil(bytes, size, rewritten)) {
    bytes = rewritten.data();
    size = rewritten.size();
  }
  if (size > std::numeric_limits<ILuint>::max()) return false;
  const ILenum devilType = devilTypeOf(type);
  return devilType != IL_TYPE_UNKNOWN &&
         ilLoadL(devilType, bytes, static_cast<ILuint>(size)) != IL_FALSE &&
         viewTopLevels(image, faces);
}

}  // namespace

bool loadCheckedBytes(const std::string& path, const unsigned char* bytes, std::size_t size,
                      ILuint image, LoadedImage& loaded) {
  loaded = LoadedImage();
  const ImageType type = imageTypeOf(path, bytes, size);
  // Each of the tool's own decodes opens with its format's whole check, the
  // one imageIsWellFormed applies: for these it is not run twice (for GIF
  // that would be a second walk of every LZW code, for TIFF a second open).
  if (!alwaysDecodedByTool(type) && !imageIsWellFormed(type, bytes, size)) return false;
  bool ok = false;
  try {
    if (decodedByTool(type, bytes, size)) {
      ok = decodeOwn(type, bytes, size, loaded.decoded, loaded.stored);
      for (const RgbaImage& face : loaded.decoded) loaded.faces.push_back(viewOf(face));
    } else {
      ok = loadWithDevil(type, bytes, size, image, loaded.faces);
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) loaded = LoadedImage();
  return ok;
}

bool loadCheckedImage(const std::string& path, ILuint image, LoadedImage& loaded) {
  UninitializedBytes bytes;
  return readWholeFile(path, bytes) &&
         loadCheckedBytes(path, bytes.data(), bytes.size(), image, loaded);
}
