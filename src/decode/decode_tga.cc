// TGA files decoded by the tool: every kind, depth, origin and RLE packet.
#include "decode/decode_tga.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/memory.h"
#include "decode/widen_texels.h"
#include "format/masks.h"
#include "format/tga_header.h"

namespace {

// Five bits each of red, green and blue, and the top bit for alpha.
const TexelMasks X1R5G5B5 = {0x7C00, 0x03E0, 0x001F, 0};
const std::uint32_t TOP_BIT_ALPHA = 0x8000;

// The stored texels a row at a time, in the order the file holds them, each
// `texelBytes` wide: straight from the file, or run-length packets expanded
// as they come (a packet may run on into the next row). The check has
// walked the packets; a packet that would run past the file ends the
// texels, and what is left of the row stays zero.
class StoredRows {
 public:
  StoredRows(const unsigned char* bytes, std::size_t size, const TgaHeader& h)
      : bytes_(bytes), size_(size), at_(h.dataAt()), texelBytes_(h.texelBytes()),
        width_(h.width), rle_(h.rle()), row_(rle_ ? width_ * texelBytes_ : 0) {}

  // Returns the next row's texels.
  const unsigned char* next() {
    if (!rle_) {
      const unsigned char* row = bytes_ + at_;
      at_ += width_ * texelBytes_;
      return row;
    }
    std::size_t filled = 0;
    while (filled < width_) {
      if (left_ == 0 && !startPacket()) {
        std::fill(row_.begin() + std::ptrdiff_t(filled * texelBytes_), row_.end(), 0);
        break;
      }
      const std::size_t take = std::min(left_, width_ - filled);
      unsigned char* out = row_.data() + filled * texelBytes_;
      if (repeats_) {
        for (std::size_t i = 0; i < take; ++i) std::memcpy(out + i * texelBytes_, value_, texelBytes_);
      } else {
        std::memcpy(out, bytes_ + at_, take * texelBytes_);
        at_ += take * texelBytes_;
      }
      left_ -= take;
      filled += take;
    }
    return row_.data();
  }

  // Where the next texel's bytes start.
  const unsigned char* at() const { return bytes_ + at_; }

 private:
  bool startPacket() {
    if (at_ >= size_) return false;
    const unsigned packet = bytes_[at_++];
    const std::size_t count = (packet & 0x7F) + 1;
    repeats_ = (packet & 0x80) != 0;
    const std::size_t need = repeats_ ? texelBytes_ : count * texelBytes_;
    if (size_ - at_ < need) return false;
    if (repeats_) {
      std::memcpy(value_, bytes_ + at_, texelBytes_);
      at_ += texelBytes_;
    }
    left_ = count;
    return true;
  }

  const unsigned char* bytes_;
  std::size_t size_;
  std::size_t at_;
  std::size_t texelBytes_;
  std::size_t width_;
  bool rle_;
  std::vector<unsigned char> row_;  // an expanded row
  std::size_t left_ = 0;            // texels left in the packet
  bool repeats_ = false;
  unsigned char value_[4] = {};     // a repeating packet's texel
};

// True where some 16-bit texel of the image sets its top bit. A run-length
// file is expanded for it a row at a time, and again by the decode: two
// passes over a row rather than the whole image held.
bool someTopBitSet(const unsigned char* bytes, std::size_t size, const TgaHeader& h) {
  StoredRows rows(bytes, size, h);
  for (unsigned y = 0; y < h.height; ++y) {
    const unsigned char* row = rows.next();
    for (std::size_t i = 1; i < std::size_t(h.width) * 2; i += 2) {
      if (row[i] & 0x80) return true;
    }
  }
  return false;
}

// Widens `count` texels of `bits` bits at `texels` (15 or 16 bits: X1R5G5B5
// with `alpha` bit; 24: BGR; 32: BGRA; 8 and 16 with `grey`: grey and alpha).
void toRgba(const unsigned char* texels, std::size_t count, unsigned bits, bool grey,
            const TexelMasks& narrow, unsigned char* rgba) {
  if ((bits == 15 || bits == 16) && !grey) {
    widenTexels(texels, count, 2, narrow, rgba);
    return;
  }
  const std::size_t texelBytes = (bits + 7) / 8;
  for (std::size_t i = 0; i < count; ++i, texels += texelBytes, rgba += 4) {
    if (grey) {
      rgba[0] = rgba[1] = rgba[2] = texels[0];
      rgba[3] = bits == 16 ? texels[1] : 255;
    } else {
      rgba[0] = texels[2];
      rgba[1] = texels[1];
      rgba[2] = texels[0];
      rgba[3] = bits == 32 ? texels[3] : 255;
    }
  }
}

}  // namespace

OwnDecode decodeTga(const unsigned char* bytes, std::size_t size, const TgaHeader& h,
                    UninitializedBytes& texels, LevelView& view, DecodedRows* rows,
                    bool releaseAsRead) {
  const bool grey = h.kind() == TGA_GREY;
  TexelMasks narrow = X1R5G5B5;
  if (h.kind() == TGA_TRUE_COLOUR && h.bits == 16 && (h.descriptor & TGA_ALPHA_BITS) != 0 &&
      someTopBitSet(bytes, size, h)) {
    narrow.alpha = TOP_BIT_ALPHA;
  }
  // A mapped image's entries are decoded once, then looked up.
  std::vector<unsigned char> map;
  if (h.kind() == TGA_MAPPED) {
    map.resize(std::size_t(h.mapLength) * 4);
    toRgba(bytes + h.mapAt(), h.mapLength, h.mapEntryBits, false, X1R5G5B5, map.data());
  }
  // RGB where no texel can hold alpha.
  const unsigned alphaBits = h.kind() == TGA_MAPPED ? h.mapEntryBits : h.bits;
  const ByteLayout layout = rgbOrRgba(grey ? h.bits == 16 : alphaBits == 32 || narrow.alpha != 0);
  const unsigned channels = layout.channels;
  const bool topFirst = (h.descriptor & TGA_TOP_FIRST) != 0;
  const bool rightFirst = (h.descriptor & TGA_RIGHT_FIRST) != 0;
  return decodeRowsInto(h.width, h.height, layout, texels, view, rows, [&](unsigned char* into, DecodedRows* told) {
    StoredRows stored(bytes, size, h);
    ReleaseAsRead release(bytes + h.dataAt(), releaseAsRead);
    std::vector<unsigned char> row(std::size_t(h.width) * 4);
    for (unsigned y = 0; y < h.height; ++y) {
      const unsigned char* source = stored.next();
      if (h.kind() == TGA_MAPPED) {
        for (unsigned x = 0; x < h.width; ++x) std::memcpy(&row[x * 4], &map[source[x] * 4], 4);
      } else {
        toRgba(source, h.width, h.bits, grey, narrow, row.data());
      }
      release.readUpTo(stored.at());
      const unsigned targetRow = topFirst ? y : h.height - 1 - y;
      unsigned char* target = into + std::size_t(targetRow) * h.width * channels;
      for (unsigned x = 0; x < h.width; ++x) {
        const unsigned targetColumn = rightFirst ? h.width - 1 - x : x;
        std::memcpy(target + std::size_t(targetColumn) * channels, &row[x * 4], channels);
      }
      if (told != nullptr && topFirst) told->rowsDecoded(y + 1);
    }
    return true;
  });
}
