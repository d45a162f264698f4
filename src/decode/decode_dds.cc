// DDS files decoded by the tool: the top level of every face, blocks and uncompressed texels alike.
#include "decode/decode_dds.h"

#include "bc/dxt_decode.h"
#include "decode/widen_texels.h"
#include "format/dds_format.h"
#include "format/dds_layout.h"

bool decodeDds(const unsigned char* bytes, std::size_t size, std::vector<RgbaImage>& faces) {
  faces.clear();
  DdsLayout layout;
  if (!readDdsLayout(bytes, size, layout)) return false;
  faces.resize(layout.faces);
  for (std::uint64_t face = 0; face < layout.faces; ++face) {
    // Each face's whole chain lies before the next face.
    const unsigned char* top = bytes + dds::FILE_HEADER_SIZE + face * layout.chainBytes;
    RgbaImage& level = faces[face];
    if (layout.blockBytes > 0) {
      const DxtFormat format = layout.fourCC == dds::fourCC("DXT1")   ? DxtFormat::Dxt1
                               : layout.fourCC == dds::fourCC("DXT3") ? DxtFormat::Dxt3
                                                                      : DxtFormat::Dxt5;
      decompressDxtLevel(top, layout.width, layout.height, format, level);
      continue;
    }
    level.width = layout.width;
    level.height = layout.height;
    level.texels.resize(std::size_t(layout.width) * layout.height * 4);
    for (unsigned y = 0; y < layout.height; ++y) {
      widenTexels(top + y * layout.rowBytes, layout.width,
                  static_cast<unsigned>(layout.texelBytes), layout.masks,
                  level.texels.data() + std::size_t(y) * layout.width * 4);
    }
  }
  return true;
}
