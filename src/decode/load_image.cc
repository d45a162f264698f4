// Image files decoded only once the tool has read and checked their bytes: by the tool where DevIL would misread them, else by DevIL.
#include "decode/load_image.h"

#include <cstdio>
#include <limits>
#include <new>
#include <vector>

#include "common/files.h"
#include "decode/decode_bmp.h"
#include "decode/decode_cmyk_jpeg.h"
#include "decode/decode_dds.h"
#include "decode/decode_exr.h"
#include "decode/decode_gif.h"
#include "decode/decode_hdr.h"
#include "decode/decode_ico.h"
#include "decode/decode_jpeg.h"
#include "decode/decode_pcx.h"
#include "decode/decode_png.h"
#include "decode/decode_pnm.h"
#include "decode/decode_psd.h"
#include "decode/decode_sgi.h"
#include "decode/decode_tga.h"
#include "decode/decode_tiff.h"
#include "decode/decode_webp.h"
#include "decode/devil_faces.h"
#include "decode/rewrite_for_devil.h"
#include "format/image_check.h"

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
    case ImageType::Ico: return IL_PNG;  // its PNG entries
    case ImageType::Pcx: return IL_PCX;
    default: break;  // the tool decodes the others itself
  }
  return IL_TYPE_UNKNOWN;
}

// DevIL misreads narrow and wide channels, 16-bit grey with alpha, TGA
// rows stored from the right, DDS pitches and DXT endpoints, OS/2 BMP
// palettes, monochrome and odd-width PCX and CMYK JPEG, and its PSD and GIF readers are
// unhardened: the tool decodes those itself, TIFF through libtiff and CMYK
// JPEG through libjpeg.
bool decodedByTool(const CheckedImage& checked) {
  switch (checked.type) {
    case ImageType::Dds:
    case ImageType::Tga:
    case ImageType::Tiff:
    case ImageType::Psd:
    case ImageType::Gif:
    case ImageType::Pnm:
    case ImageType::Sgi:
    case ImageType::Hdr: return true;
    case ImageType::Ico: return !checked.ico.png;
    case ImageType::Webp:
    case ImageType::Exr: return true;
    case ImageType::Jpeg: return checked.jpeg.inks();
    case ImageType::Bmp: return bmpNeedsOwnDecode(checked.bmp);
    case ImageType::Pcx: return pcxNeedsOwnDecode(checked.pcx);
    default: return false;
  }
}

// With `releaseAsRead`, the decodes that read the file front to back give
// back its bytes as they read them.
bool decodeOwn(const CheckedImage& checked, const unsigned char* bytes, std::size_t size,
               bool releaseAsRead, std::vector<RgbaImage>& decoded, StoredBlocks& stored) {
  if (checked.type == ImageType::Dds) {
    decodeDds(bytes, checked.dds, decoded, &stored, releaseAsRead);
    return true;
  }
  decoded.resize(1);
  switch (checked.type) {
    case ImageType::Tga:
      decodeTga(bytes, size, checked.tga, decoded[0]);
      return true;
    case ImageType::Pcx: return decodePcx(bytes, size, checked.pcx, decoded[0]);
    case ImageType::Tiff: return decodeTiff(checked.tiff, decoded[0]);
    case ImageType::Psd: return decodePsd(bytes, checked.psd, decoded[0], releaseAsRead);
    case ImageType::Gif: return decodeGif(bytes, size, checked.gif, decoded[0]);
    case ImageType::Pnm: return decodePnm(bytes, size, checked.pnm, decoded[0], releaseAsRead);
    case ImageType::Sgi: return decodeSgi(bytes, size, checked.sgi, decoded[0], releaseAsRead);
    case ImageType::Hdr: return decodeHdr(bytes, size, checked.hdr, decoded[0]);
    case ImageType::Ico:
      decodeIco(bytes, checked.ico, decoded[0]);
      return true;
    case ImageType::Webp: return decodeWebp(bytes, size, checked.webp, decoded[0]);
    case ImageType::Exr: return decodeExr(bytes, size, checked.exr, decoded[0]);
    case ImageType::Jpeg: return decodeCmykJpeg(bytes, size, decoded[0]);
    default: return decodeBmp(bytes, checked.bmp, decoded[0]);
  }
}

// The files whose rows the tool decodes as they come, telling `rows`,
// where DevIL would load them whole: RGB and RGBA PNG and RGB JPEG. NotHere
// for the others, which DevIL may still take.
OwnDecode decodeRowByRow(const CheckedImage& checked, const unsigned char* bytes, std::size_t size,
                         bool releaseAsRead, DecodedRows* rows, LoadedImage& loaded) {
  const bool png = checked.type == ImageType::Png;
  if (!png && (checked.type != ImageType::Jpeg || checked.jpeg.inks())) return OwnDecode::NotHere;
  loaded.faces.resize(1);
  const OwnDecode own = png ? decodePng(bytes, size, loaded.texels, loaded.faces[0], rows, releaseAsRead)
                            : decodeJpeg(bytes, size, loaded.texels, loaded.faces[0], rows);
  if (own != OwnDecode::Decoded) loaded.faces.clear();
  return own;
}

bool loadWithDevil(const CheckedImage& checked, const unsigned char* bytes, std::size_t size,
                   ILuint image, std::vector<LevelView>& faces) {
  std::vector<unsigned char> rewritten;
  if (checked.type == ImageType::Bmp && bmpForDevil(bytes, size, checked.bmp, rewritten)) {
    bytes = rewritten.data();
    size = rewritten.size();
  }
  if (checked.type == ImageType::Ico) {  // a PNG entry, which the check passed as a PNG file
    bytes += checked.ico.at;
    size = checked.ico.size;
  }
  if (size > std::numeric_limits<ILuint>::max()) return false;
  const ILenum devilType = devilTypeOf(checked.type);
  return devilType != IL_TYPE_UNKNOWN &&
         ilLoadL(devilType, bytes, static_cast<ILuint>(size)) != IL_FALSE &&
         viewTopLevels(image, faces);
}

// loadCheckedBytes, and with `releaseAsRead` (the whole file in a buffer
// of allocateMemory, freed after) the decode gives back what it has read.
bool loadChecked(const std::string& path, const unsigned char* bytes, std::size_t size,
                 bool releaseAsRead, ILuint image, LoadedImage& loaded, DecodedRows* rows) {
  loaded = LoadedImage();
  bool ok = false;
  try {
    // Each file is checked once: the decode reads the layout its check read.
    CheckedImage checked;
    if (!checkImage(imageTypeOf(path, bytes, size), bytes, size, checked)) return false;
    const OwnDecode own = decodeRowByRow(checked, bytes, size, releaseAsRead, rows, loaded);
    if (own != OwnDecode::NotHere) {
      ok = own == OwnDecode::Decoded;
    } else if (decodedByTool(checked)) {
      ok = decodeOwn(checked, bytes, size, releaseAsRead, loaded.decoded, loaded.stored);
      for (const RgbaImage& face : loaded.decoded) loaded.faces.push_back(viewOf(face));
    } else {
      ok = loadWithDevil(checked, bytes, size, image, loaded.faces);
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) loaded = LoadedImage();
  return ok;
}

}  // namespace

bool loadCheckedBytes(const std::string& path, const unsigned char* bytes, std::size_t size,
                      ILuint image, LoadedImage& loaded, DecodedRows* rows) {
  return loadChecked(path, bytes, size, false, image, loaded, rows);
}

bool loadCheckedImage(const std::string& path, ILuint image, LoadedImage& loaded,
                      DecodedRows* rows) {
  UninitializedBytes bytes;
  return readWholeFile(path, bytes) &&
         loadChecked(path, bytes.data(), bytes.size(), true, image, loaded, rows);
}
