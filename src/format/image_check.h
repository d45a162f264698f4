// Image files checked before anything parses them: their type from their content, and each format's check, which hands on the layout it read.
#ifndef VSC2DDS_FORMAT_IMAGE_CHECK_H_
#define VSC2DDS_FORMAT_IMAGE_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "format/bmp_header.h"
#include "format/dds_layout.h"
#include "format/exr_layout.h"
#include "format/gif_layout.h"
#include "format/hdr_header.h"
#include "format/ico_layout.h"
#include "format/jpeg_frame.h"
#include "format/pcx_header.h"
#include "format/png_chunks.h"
#include "format/pnm_header.h"
#include "format/psd_layout.h"
#include "format/sgi_header.h"
#include "format/tga_header.h"
#include "format/tiff_file.h"
#include "format/webp_layout.h"

// The image formats the tool accepts.
enum class ImageType { Unknown, Png, Jpeg, Dds, Bmp, Tga, Pcx, Tiff, Psd, Gif, Pnm, Sgi, Hdr, Ico, Webp, Exr };

// Returns the type of a file of `size` bytes at `bytes` named `path`: from
// the signature where the format has one (PNG, JPEG, DDS, BMP, TIFF, PSD, GIF,
// Netpbm's "P1" to "P7" and a whitespace byte, SGI's magic 474, Radiance's
// "#?", WebP's "RIFF" and "WEBP", OpenEXR's 76 2F 31 01), else from the
// extension (".tga", ".pcx", ".ico" and ".cur", in any case); a file with neither is taken for
// a TGA file when it passes checkTga. Unknown for everything else.
ImageType imageTypeOf(const std::string& path, const unsigned char* bytes, std::size_t size);

// What the check of a file read: its type and the layout of that format,
// for the decode. The layouts of other formats stay as they were made.
struct CheckedImage {
  ImageType type = ImageType::Unknown;
  JpegFrame jpeg;
  DdsLayout dds;
  BmpInfo bmp;
  TgaHeader tga;
  PcxHeader pcx;
  TiffPage tiff;  // open on the file's bytes, which must outlive it
  PsdLayout psd;
  GifLayout gif;
  PnmHeader pnm;
  SgiHeader sgi;
  HdrHeader hdr;
  IcoLayout ico;
  WebpLayout webp;
  ExrLayout exr;
};

// Returns true when the `size` bytes at `bytes` are a well-formed file of
// `type`: every structure its decoder walks lies within the bytes, every
// count and dimension is one the format allows, both sides pass sidesFit,
// and the texels claimed fit what the bytes can hold. `checked` gets the
// type and what the check read; false for ImageType::Unknown.
bool checkImage(ImageType type, const unsigned char* bytes, std::size_t size,
                CheckedImage& checked);

#endif  // VSC2DDS_FORMAT_IMAGE_CHECK_H_
