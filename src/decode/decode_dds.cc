// DDS files decoded by the tool: the top level of every face, blocks and uncompressed texels alike.
#include "decode/decode_dds.h"

#include "bc/dxt_decode.h"
#include "common/memory.h"
#include "decode/narrow_texels.h"
#include "decode/widen_texels.h"
#include "format/dds_format.h"
#include "format/dds_layout.h"

namespace {

// True where the bytes before `end` are there to read: a whole file
// always, a streamed one once read on to them.
bool reach(FileBuffer* file, const unsigned char* bytes, const unsigned char* end) {
  return file == nullptr || file->readTo(std::size_t(end - bytes));
}

// One row of `layout`'s uncompressed texels at `stored` as 8-bit RGBA.
void decodeRow(const unsigned char* stored, const DdsLayout& layout, unsigned char* rgba) {
  if (layout.texels == DdsTexels::Masks) {
    widenTexels(stored, layout.width, static_cast<unsigned>(layout.texelBytes), layout.masks, rgba);
  } else {
    narrowTexels(stored, layout.width, layout.texels, rgba);
  }
  if (layout.normalXY) rebuildNormalBlue(rgba, layout.width);
}

// Decodes the rows of the uncompressed top level at `top` into `rgba`,
// giving back and reading on as it goes; `told`, where given, hears of each.
bool decodeRows(const unsigned char* bytes, const unsigned char* top, const DdsLayout& layout,
                unsigned char* rgba, ReleaseAsRead& release, FileBuffer* file, DecodedRows* told) {
  const std::size_t rowTexels = std::size_t(layout.width) * 4;
  for (unsigned y = 0; y < layout.height; ++y) {
    const unsigned char* row = top + y * layout.rowBytes;
    if (!reach(file, bytes, row + layout.width * layout.texelBytes)) return false;
    decodeRow(row, layout, rgba + y * rowTexels);
    release.readUpTo(top + (y + 1) * layout.rowBytes);
    if (told != nullptr) told->rowsDecoded(y + 1);
  }
  return true;
}

}  // namespace

bool decodeDds(const unsigned char* bytes, const DdsLayout& layout, std::vector<RgbaImage>& faces,
               StoredBlocks* stored, bool releaseAsRead, FileBuffer* file) {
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
    bool read = true;
    if (layout.blocks) {
      read = reach(file, bytes, top + layout.topBytes);
      if (read) {
        decompressBlocks(top, layout.width, layout.height, layout.blockFormat, level);
        if (stored != nullptr && keepsBlocks) stored->faces[face].assign(top, top + layout.topBytes);
        release.readUpTo(top + layout.topBytes);
      }
    } else {
      level.width = layout.width;
      level.height = layout.height;
      level.texels.resize(std::size_t(layout.width) * layout.height * 4);
      read = decodeRows(bytes, top, layout, level.texels.data(), release, file, nullptr);
    }
    if (!read) {
      faces.clear();
      if (stored != nullptr) stored->faces.clear();
      return false;
    }
  }
  return true;
}

bool ddsDecodesRowByRow(const DdsLayout& layout) { return layout.faces == 1 && !layout.blocks; }

OwnDecode decodeDdsRows(const unsigned char* bytes, const DdsLayout& layout,
                        UninitializedBytes& texels, LevelView& view, DecodedRows* rows,
                        bool releaseAsRead, FileBuffer* file) {
  if (!ddsDecodesRowByRow(layout)) return OwnDecode::NotHere;
  return decodeRowsInto(layout.width, layout.height, ByteLayout(), texels, view, rows,
                        [&](unsigned char* rgba, DecodedRows* told) {
                          ReleaseAsRead release(bytes, releaseAsRead);
                          return decodeRows(bytes, bytes + layout.dataAt, layout, rgba, release,
                                            file, told);
                        });
}
