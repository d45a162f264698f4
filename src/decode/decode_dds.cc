// DDS files decoded by the tool: the top level of every face, blocks and uncompressed texels alike.
#include "decode/decode_dds.h"

#include "bc/dxt_decode.h"
#include "decode/widen_texels.h"
#include "format/dds_format.h"
#include "format/dds_layout.h"

namespace {

BlockFormat blockFormatOf(std::uint32_t code) {
  if (code == dds::fourCC("DXT1")) return BlockFormat::Dxt1;
  if (code == dds::fourCC("DXT3")) return BlockFormat::Dxt3;
  if (code == dds::fourCC("DXT5")) return BlockFormat::Dxt5;
  if (code == dds::fourCC("ATI1") || code == dds::fourCC("BC4U")) return BlockFormat::Bc4;
  return BlockFormat::Bc5;  // ATI2 or BC5U: the layout reader lets no other through
}

}  // namespace

void decodeDds(const unsigned char* bytes, const DdsLayout& layout, std::vector<RgbaImage>& faces,
               StoredBlocks* stored) {
  faces.clear();
  if (stored != nullptr) stored->faces.clear();
  faces.resize(layout.faces);
  if (stored != nullptr && layout.blockBytes > 0) {
    stored->format = blockFormatOf(layout.fourCC);
    stored->faces.resize(layout.faces);
  }
  for (std::uint64_t face = 0; face < layout.faces; ++face) {
    // Each face's whole chain lies before the next face.
    const unsigned char* top = bytes + layout.dataAt + face * layout.chainBytes;
    RgbaImage& level = faces[face];
    if (layout.blockBytes > 0) {
      decompressBlocks(top, layout.width, layout.height, blockFormatOf(layout.fourCC), level);
      if (stored != nullptr) stored->faces[face].assign(top, top + layout.topBytes);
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
    if (layout.normalXY) rebuildNormalBlue(level);
  }
}
