// DDS files decoded by the tool: the top level of every face, blocks and uncompressed texels alike.
#include "decode/decode_dds.h"

#include "bc/dxt_decode.h"
#include "common/memory.h"
#include "decode/narrow_texels.h"
#include "decode/widen_texels.h"
#include "format/dds_format.h"
#include "format/dds_layout.h"

void decodeDds(const unsigned char* bytes, const DdsLayout& layout, std::vector<RgbaImage>& faces,
               StoredBlocks* stored, bool releaseAsRead) {
  ReleaseAsRead release(bytes, releaseAsRead);
  faces.clear();
  if (stored != nullptr) stored->faces.clear();
  faces.resize(layout.faces);
  const bool keepsBlocks = layout.blocks && isDxtFormat(layout.blockFormat);
  if (stored != nullptr && keepsBlocks) {
    stored->format = layout.blockFormat;
    stored->faces.resize(layout.faces);
  }
  for (std::uint64_t face = 0; face < layout.faces; ++face) {
    // Each face's whole chain lies before the next face.
    const unsigned char* top = bytes + layout.dataAt + face * layout.chainBytes;
    RgbaImage& level = faces[face];
    if (layout.blocks) {
      decompressBlocks(top, layout.width, layout.height, layout.blockFormat, level);
      if (stored != nullptr && keepsBlocks) stored->faces[face].assign(top, top + layout.topBytes);
      release.readUpTo(top + layout.topBytes);
      continue;
    }
    level.width = layout.width;
    level.height = layout.height;
    level.texels.resize(std::size_t(layout.width) * layout.height * 4);
    for (unsigned y = 0; y < layout.height; ++y) {
      unsigned char* row = level.texels.data() + std::size_t(y) * layout.width * 4;
      if (layout.texels == DdsTexels::Masks) {
        widenTexels(top + y * layout.rowBytes, layout.width,
                    static_cast<unsigned>(layout.texelBytes), layout.masks, row);
      } else {
        narrowTexels(top + y * layout.rowBytes, layout.width, layout.texels, row);
      }
      release.readUpTo(top + (y + 1) * layout.rowBytes);
    }
    if (layout.normalXY) rebuildNormalBlue(level);
  }
}
