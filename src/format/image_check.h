// The image formats the tool accepts, and what the check of a file read: its type and its format's layout.
#ifndef VSC2DDS_FORMAT_IMAGE_CHECK_H_
#define VSC2DDS_FORMAT_IMAGE_CHECK_H_

#include <variant>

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

// What the check of a file read: its type and the layout of its format, for
// the decode (none for PNG, whose check hands on nothing).
struct CheckedImage {
  ImageType type = ImageType::Unknown;
  std::variant<std::monostate, JpegFrame, DdsLayout, BmpInfo, TgaHeader, PcxHeader, TiffPage,
               PsdLayout, GifLayout, PnmHeader, SgiHeader, HdrHeader, IcoLayout, WebpLayout,
               ExrLayout>
      layout;

  // The layout of `Layout`'s format, which the check must have read.
  template <typename Layout>
  const Layout& as() const {
    return std::get<Layout>(layout);
  }
};

#endif  // VSC2DDS_FORMAT_IMAGE_CHECK_H_
