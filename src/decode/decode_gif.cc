// GIF files decoded by the tool: the first frame on its logical screen.
#include "decode/decode_gif.h"

#include <cstdint>
#include <cstring>

#include "format/gif_layout.h"

namespace {

// The screen row of stored row `row` of a frame `height` rows high: in
// order, or in four passes (every 8th row from 0, every 8th from 4, every
// 4th from 2, every 2nd from 1).
std::uint32_t shownRow(std::uint32_t row, std::uint32_t height, bool interlaced) {
  if (!interlaced) return row;
  const std::uint32_t passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
  for (const auto& pass : passes) {
    const std::uint32_t rows = height > pass[0] ? (height - pass[0] + pass[1] - 1) / pass[1] : 0;
    if (row < rows) return pass[0] + row * pass[1];
    row -= rows;
  }
  return height;  // past the frame: not reached for a frame's own rows
}

// Puts the frame's indices into the screen's texels as they come.
struct FrameWriter : GifIndexSink {
  RgbaImage& image;
  const GifLayout& layout;
  const unsigned char* table;
  std::uint32_t x = 0, row = 0;

  FrameWriter(RgbaImage& screen, const GifLayout& frame, const unsigned char* colours)
      : image(screen), layout(frame), table(colours) {}

  void put(const unsigned char* indices, std::size_t count) override {
    for (std::size_t i = 0; i < count && row < layout.height; ++i) {
      const std::uint32_t y = layout.top + shownRow(row, layout.height, layout.interlaced);
      unsigned char* texel =
          &image.texels[(std::size_t(y) * layout.screenWidth + layout.left + x) * 4];
      if (int(indices[i]) == layout.transparent) {
        std::memset(texel, 0, 4);
      } else {
        std::memcpy(texel, table + 3 * std::size_t(indices[i]), 3);
        texel[3] = 255;
      }
      if (++x == layout.width) {
        x = 0;
        ++row;
      }
    }
  }
};

}  // namespace

bool decodeGif(const unsigned char* bytes, std::size_t size, const GifLayout& layout,
               RgbaImage& image) {
  image = RgbaImage();
  const ByteView view{bytes, size};
  image.width = layout.screenWidth;
  image.height = layout.screenHeight;
  // The screen outside the frame shows the background colour, as the
  // format defines it; without the screen's colour table, or with an index
  // past it, it stays transparent black.
  unsigned char background[4] = {0, 0, 0, 0};
  if (layout.backgroundIndex < layout.globalEntries) {
    // readGifLayout has proven the whole table within the file.
    std::memcpy(background, bytes + layout.globalTableAt + 3 * std::size_t(layout.backgroundIndex), 3);
    background[3] = 255;
  }
  const std::size_t texels = std::size_t(layout.screenWidth) * layout.screenHeight;
  image.texels.resize(texels * 4);
  for (std::size_t i = 0; i < texels; ++i) std::memcpy(&image.texels[i * 4], background, 4);
  // The check has proven every index within the frame's table.
  FrameWriter writer(image, layout, bytes + layout.tableAt);
  std::uint64_t lzwBytes = 0;
  if (!decodeGifLzw(view, layout.lzwAt, std::uint64_t(layout.width) * layout.height,
                    layout.tableEntries, &writer, lzwBytes)) {
    image = RgbaImage();
    return false;
  }
  return true;
}
