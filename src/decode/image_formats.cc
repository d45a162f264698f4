// The image formats in one table that every load enters: how a file is known to be of one, its check, and who decodes it.
#include "decode/image_formats.h"

#include <cctype>
#include <cstring>

#include "common/path_name.h"
#include "common/thread_bands.h"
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
#include "decode/rewrite_for_devil.h"

namespace {

bool startsWith(const unsigned char* bytes, std::size_t size, const char* signature,
                std::size_t length) {
  return size >= length && std::memcmp(bytes, signature, length) == 0;
}

OwnDecode decodedIf(bool ok) { return ok ? OwnDecode::Decoded : OwnDecode::Failed; }

// The one level a decode of the whole image makes.
RgbaImage& onlyLevel(LoadedImage& loaded) {
  loaded.decoded.resize(1);
  return loaded.decoded[0];
}

// A format's check, which reads `Layout` into the checked image.
template <typename Layout, bool (*check)(const unsigned char*, std::size_t, Layout&)>
bool checkedAs(const unsigned char* bytes, std::size_t size, CheckedImage& checked) {
  return check(bytes, size, checked.layout.emplace<Layout>());
}

// A decode of the whole image from the file's bytes and its layout.
template <typename Layout,
          bool (*decode)(const unsigned char*, std::size_t, const Layout&, RgbaImage&)>
OwnDecode decodedWhole(const DecodeCall& call, LoadedImage& loaded) {
  return decodedIf(decode(call.bytes, call.size, call.checked.as<Layout>(), onlyLevel(loaded)));
}

// A decode row by row into `loaded`'s texels, its one face viewing them.
template <typename Decode>
OwnDecode rowByRow(LoadedImage& loaded, const Decode& decode) {
  loaded.faces.resize(1);
  const OwnDecode own = decode(loaded.faces[0]);
  if (own != OwnDecode::Decoded) loaded.faces.clear();
  return own;
}

// DevIL misreads narrow and wide channels, 16-bit grey with alpha, TGA
// rows stored from the right, DDS pitches and DXT endpoints, OS/2 BMP
// palettes, monochrome and odd-width PCX and CMYK JPEG, and its PSD and GIF
// readers are unhardened: the tool decodes those itself, TIFF through
// libtiff and CMYK JPEG through libjpeg. It decodes 8-bit RGB and RGBA PNG
// and RGB JPEG itself too, row by row, so that their blocks begin as they
// come; DevIL takes the other PNG, JPEG, BMP and PCX files and PNG icons.
const std::vector<ImageFormat> FORMATS = {
    {ImageType::Png, "PNG",
     [](const unsigned char* b, std::size_t n) { return startsWith(b, n, "\x89PNG\r\n\x1a\n", 8); },
     {}, [](const unsigned char* b, std::size_t n, CheckedImage&) { return checkPng(b, n); },
     [](const DecodeCall& c, LoadedImage& loaded) {
       return rowByRow(loaded, [&](LevelView& face) {
         return decodePng(c.bytes, c.size, loaded.texels, face, c.rows, c.releaseAsRead);
       });
     },
     IL_PNG, nullptr},
    {ImageType::Jpeg, "JPEG",
     [](const unsigned char* b, std::size_t n) { return startsWith(b, n, "\xFF\xD8\xFF", 3); }, {},
     checkedAs<JpegFrame, checkJpeg>,
     [](const DecodeCall& c, LoadedImage& loaded) {
       if (c.checked.as<JpegFrame>().inks()) {
         return decodedIf(decodeCmykJpeg(c.bytes, c.size, onlyLevel(loaded)));
       }
       return rowByRow(loaded, [&](LevelView& face) {
         return decodeJpeg(c.bytes, c.size, loaded.texels, face, c.rows);
       });
     },
     IL_JPG, nullptr},
    {ImageType::Dds, "DDS", [](const unsigned char* b, std::size_t n) { return startsWith(b, n, "DDS ", 4); },
     {},
     checkedAs<DdsLayout, checkDds>,
     [](const DecodeCall& c, LoadedImage& loaded) {
       const DdsLayout& layout = c.checked.as<DdsLayout>();
       if (ddsDecodesRowByRow(layout)) {
         return rowByRow(loaded, [&](LevelView& face) {
           return decodeDdsRows(c.bytes, layout, loaded.texels, face, c.rows, c.releaseAsRead, c.file);
         });
       }
       return decodedIf(decodeDds(c.bytes, layout, loaded.decoded, &loaded.stored, c.releaseAsRead, c.file));
     },
     IL_TYPE_UNKNOWN, nullptr,
     // The check reads the header alone, and the decode reads on from there.
     true},
    {ImageType::Bmp, "BMP", [](const unsigned char* b, std::size_t n) { return startsWith(b, n, "BM", 2); },
     {},
     checkedAs<BmpInfo, checkBmp>,
     [](const DecodeCall& c, LoadedImage& loaded) {
       const BmpInfo& info = c.checked.as<BmpInfo>();
       if (!bmpNeedsOwnDecode(info)) return OwnDecode::NotHere;
       return rowByRow(loaded, [&](LevelView& face) {
         return decodeBmp(c.bytes, info, loaded.texels, face, c.rows);
       });
     },
     IL_BMP,
     [](const CheckedImage& c, const unsigned char*& bytes, std::size_t& size,
        std::vector<unsigned char>& rewritten) {
       if (bmpForDevil(bytes, size, c.as<BmpInfo>(), rewritten)) {
         bytes = rewritten.data();
         size = rewritten.size();
       }
     }},
    // Little- and big-endian TIFF, and BigTIFF.
    {ImageType::Tiff, "TIFF",
     [](const unsigned char* b, std::size_t n) {
       return startsWith(b, n, "II*\0", 4) || startsWith(b, n, "MM\0*", 4) ||
              startsWith(b, n, "II+\0", 4) || startsWith(b, n, "MM\0+", 4);
     },
     {},
     checkedAs<TiffPage, checkTiff>,
     [](const DecodeCall& c, LoadedImage& loaded) {
       return rowByRow(loaded, [&](LevelView& face) {
         return decodeTiff(c.checked.as<TiffPage>(), loaded.texels, face, c.rows);
       });
     },
     IL_TYPE_UNKNOWN, nullptr},
    {ImageType::Psd, "PSD", [](const unsigned char* b, std::size_t n) { return startsWith(b, n, "8BPS", 4); },
     {},
     checkedAs<PsdLayout, checkPsd>,
     [](const DecodeCall& c, LoadedImage& loaded) {
       return rowByRow(loaded, [&](LevelView& face) {
         return decodePsd(c.bytes, c.checked.as<PsdLayout>(), loaded.texels, face, c.rows, c.releaseAsRead);
       });
     },
     IL_TYPE_UNKNOWN, nullptr},
    {ImageType::Gif, "GIF",
     [](const unsigned char* b, std::size_t n) {
       return startsWith(b, n, "GIF87a", 6) || startsWith(b, n, "GIF89a", 6);
     },
     {},
     checkedAs<GifLayout, checkGif>,
     decodedWhole<GifLayout, decodeGif>,
     IL_TYPE_UNKNOWN, nullptr},
    // "P1" to "P7" and a whitespace byte.
    {ImageType::Pnm, "Netpbm",
     [](const unsigned char* b, std::size_t n) {
       return n >= 3 && b[0] == 'P' && b[1] >= '1' && b[1] <= '7' && std::isspace(b[2]) != 0;
     },
     {},
     checkedAs<PnmHeader, checkPnm>,
     [](const DecodeCall& c, LoadedImage& loaded) {
       return rowByRow(loaded, [&](LevelView& face) {
         return decodePnm(c.bytes, c.size, c.checked.as<PnmHeader>(), loaded.texels, face, c.rows,
                          c.releaseAsRead);
       });
     },
     IL_TYPE_UNKNOWN, nullptr},
    // The magic number 474.
    {ImageType::Sgi, "SGI", [](const unsigned char* b, std::size_t n) { return startsWith(b, n, "\x01\xDA", 2); },
     {},
     checkedAs<SgiHeader, checkSgi>,
     [](const DecodeCall& c, LoadedImage& loaded) {
       return rowByRow(loaded, [&](LevelView& face) {
         return decodeSgi(c.bytes, c.size, c.checked.as<SgiHeader>(), loaded.texels, face, c.rows,
                          c.releaseAsRead);
       });
     },
     IL_TYPE_UNKNOWN, nullptr},
    {ImageType::Hdr, "Radiance HDR",
     [](const unsigned char* b, std::size_t n) { return startsWith(b, n, "#?", 2); }, {},
     checkedAs<HdrHeader, checkHdr>,
     [](const DecodeCall& c, LoadedImage& loaded) {
       return rowByRow(loaded, [&](LevelView& face) {
         return decodeHdr(c.bytes, c.size, c.checked.as<HdrHeader>(), loaded.texels, face, c.rows);
       });
     },
     IL_TYPE_UNKNOWN, nullptr},
    {ImageType::Exr, "OpenEXR",
     [](const unsigned char* b, std::size_t n) { return startsWith(b, n, "\x76\x2F\x31\x01", 4); }, {},
     checkedAs<ExrLayout, checkExr>,
     [](const DecodeCall& c, LoadedImage& loaded) {
       return rowByRow(loaded, [&](LevelView& face) {
         return decodeExr(c.bytes, c.size, c.checked.as<ExrLayout>(), loaded.texels, face, c.rows,
                          c.releaseAsRead, hardwareThreads());
       });
     },
     IL_TYPE_UNKNOWN, nullptr},
    {ImageType::Webp, "WebP",
     [](const unsigned char* b, std::size_t n) {
       return n >= 12 && startsWith(b, n, "RIFF", 4) && std::memcmp(b + 8, "WEBP", 4) == 0;
     },
     {},
     checkedAs<WebpLayout, checkWebp>,
     decodedWhole<WebpLayout, decodeWebp>,
     IL_TYPE_UNKNOWN, nullptr},
    // DevIL's own names for TGA files.
    {ImageType::Tga, "TGA", nullptr, {".tga", ".vda", ".icb", ".vst"},
     checkedAs<TgaHeader, checkTga>,
     [](const DecodeCall& c, LoadedImage& loaded) {
       return rowByRow(loaded, [&](LevelView& face) {
         return decodeTga(c.bytes, c.size, c.checked.as<TgaHeader>(), loaded.texels, face, c.rows,
                          c.releaseAsRead);
       });
     },
     IL_TYPE_UNKNOWN, nullptr},
    {ImageType::Pcx, "PCX", nullptr, {".pcx"},
     checkedAs<PcxHeader, checkPcx>,
     [](const DecodeCall& c, LoadedImage& loaded) {
       const PcxHeader& header = c.checked.as<PcxHeader>();
       if (!pcxNeedsOwnDecode(header)) return OwnDecode::NotHere;
       return decodedIf(decodePcx(c.bytes, c.size, header, onlyLevel(loaded)));
     },
     IL_PCX, nullptr},
    // ICO and CUR open with bytes that TGA files open with too. A PNG entry,
    // which the check passed as a PNG file, goes to DevIL's PNG loader.
    {ImageType::Ico, "ICO", nullptr, {".ico", ".cur"},
     checkedAs<IcoLayout, checkIco>,
     [](const DecodeCall& c, LoadedImage& loaded) {
       const IcoLayout& layout = c.checked.as<IcoLayout>();
       if (layout.png) return OwnDecode::NotHere;
       decodeIco(c.bytes, layout, onlyLevel(loaded));
       return OwnDecode::Decoded;
     },
     IL_PNG,
     [](const CheckedImage& c, const unsigned char*& bytes, std::size_t& size,
        std::vector<unsigned char>&) {
       bytes += c.as<IcoLayout>().at;
       size = c.as<IcoLayout>().size;
     }},
};

}  // namespace

const std::vector<ImageFormat>& imageFormats() { return FORMATS; }

const ImageFormat* imageFormatOf(ImageType type) {
  for (const ImageFormat& format : FORMATS) {
    if (format.type == type) return &format;
  }
  return nullptr;
}

ImageType signedTypeOf(const unsigned char* bytes, std::size_t size) {
  for (const ImageFormat& format : FORMATS) {
    if (format.hasSignature != nullptr && format.hasSignature(bytes, size)) return format.type;
  }
  return ImageType::Unknown;
}

ImageType imageTypeOf(const std::string& path, const unsigned char* bytes, std::size_t size) {
  const ImageType signedType = signedTypeOf(bytes, size);
  if (signedType != ImageType::Unknown) return signedType;
  const std::string extension = lowerNameParts(path).extension;
  if (!extension.empty()) {
    for (const ImageFormat& format : FORMATS) {
      for (const std::string& named : format.extensions) {
        if (named == extension) return format.type;
      }
    }
    return ImageType::Unknown;
  }
  TgaHeader header;
  return checkTga(bytes, size, header) ? ImageType::Tga : ImageType::Unknown;
}

bool checkImage(ImageType type, const unsigned char* bytes, std::size_t size,
                CheckedImage& checked) {
  checked = CheckedImage();
  checked.type = type;
  const ImageFormat* format = imageFormatOf(type);
  return format != nullptr && format->check(bytes, size, checked);
}
