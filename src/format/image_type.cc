// Image files checked before anything parses them: the type of a file, and the check that goes with it.
#include "format/image_check.h"

#include <cctype>
#include <cstring>

#include "common/path_name.h"

namespace {

// Recognises an image file's format and runs the check that belongs to it. The type comes from the
// opening bytes where a format has a signature, then from the path's extension, and for a path
// without one from a trial TGA check. A matching signature or extension proves little about the
// rest of the file, so the type has to go through checkImage before a decoder relies on it.
bool startsWith(const unsigned char* bytes, std::size_t size, const char* signature,
                std::size_t length) {
  // The length is passed in because signatures such as "II*\0" hold a zero byte, where strlen
  // would stop short.
  return size >= length && std::memcmp(bytes, signature, length) == 0;
}

}  // namespace

ImageType imageTypeOf(const std::string& path, const unsigned char* bytes, std::size_t size) {
  // Signatures come before the extension, so a PNG file named "a.tga" is still Png.
  if (startsWith(bytes, size, "\x89PNG\r\n\x1a\n", 8)) return ImageType::Png;
  if (startsWith(bytes, size, "\xFF\xD8\xFF", 3)) return ImageType::Jpeg;
  if (startsWith(bytes, size, "DDS ", 4)) return ImageType::Dds;
  if (startsWith(bytes, size, "BM", 2)) return ImageType::Bmp;
  // Little- and big-endian TIFF, and BigTIFF.
  if (startsWith(bytes, size, "II*\0", 4) || startsWith(bytes, size, "MM\0*", 4) ||
      startsWith(bytes, size, "II+\0", 4) || startsWith(bytes, size, "MM\0+", 4)) {
    return ImageType::Tiff;
  }
  if (startsWith(bytes, size, "8BPS", 4)) return ImageType::Psd;
  if (startsWith(bytes, size, "GIF87a", 6) || startsWith(bytes, size, "GIF89a", 6)) {
    return ImageType::Gif;
  }
  // The whitespace byte keeps out text that merely starts alike: "P6\n" matches, "P65" does not.
  if (size >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7' &&
      std::isspace(bytes[2]) != 0) {
    return ImageType::Pnm;
  }
  if (startsWith(bytes, size, "\x01\xDA", 2)) return ImageType::Sgi;
  if (startsWith(bytes, size, "#?", 2)) return ImageType::Hdr;
  if (startsWith(bytes, size, "\x76\x2F\x31\x01", 4)) return ImageType::Exr;
  // RIFF also holds other formats, such as WAV, so the form name after the 4-byte size decides.
  if (size >= 12 && startsWith(bytes, size, "RIFF", 4) && std::memcmp(bytes + 8, "WEBP", 4) == 0) {
    return ImageType::Webp;
  }
  const std::string extension = lowerNameParts(path).extension;
  // DevIL's own names for TGA files.
  if (extension == ".tga" || extension == ".vda" || extension == ".icb" || extension == ".vst") {
    return ImageType::Tga;
  }
  if (extension == ".pcx") return ImageType::Pcx;
  // ICO and CUR open with bytes that TGA files open with too.
  if (extension == ".ico" || extension == ".cur") return ImageType::Ico;
  TgaHeader header;
  // Only a path with no extension gets this trial; "a.txt" without a signature stays Unknown.
  if (extension.empty() && checkTga(bytes, size, header)) return ImageType::Tga;
  return ImageType::Unknown;
}

bool checkImage(ImageType type, const unsigned char* bytes, std::size_t size,
                CheckedImage& checked) {
  // Set before the check runs, so it stays set after a failure; only the return value tells
  // success.
  checked.type = type;
  switch (type) {
    case ImageType::Png: return checkPng(bytes, size);
    case ImageType::Jpeg: return checkJpeg(bytes, size, checked.jpeg);
    case ImageType::Dds: return checkDds(bytes, size, checked.dds);
    case ImageType::Bmp: return checkBmp(bytes, size, checked.bmp);
    case ImageType::Tga: return checkTga(bytes, size, checked.tga);
    case ImageType::Pcx: return checkPcx(bytes, size, checked.pcx);
    case ImageType::Tiff: return checkTiff(bytes, size, checked.tiff);
    case ImageType::Psd: return checkPsd(bytes, size, checked.psd);
    case ImageType::Gif: return checkGif(bytes, size, checked.gif);
    case ImageType::Pnm: return checkPnm(bytes, size, checked.pnm);
    case ImageType::Sgi: return checkSgi(bytes, size, checked.sgi);
    case ImageType::Hdr: return checkHdr(bytes, size, checked.hdr);
    case ImageType::Ico: return checkIco(bytes, size, checked.ico);
    case ImageType::Webp: return checkWebp(bytes, size, checked.webp);
    case ImageType::Exr: return checkExr(bytes, size, checked.exr);
    // With no default case, compilers can warn when a new ImageType is left out.
    case ImageType::Unknown: break;
  }
  return false;
}
