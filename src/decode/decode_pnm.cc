// Netpbm files decoded by the tool: PBM, PGM and PPM in ASCII and raw, and PAM.
#include "decode/decode_pnm.h"

#include <cstdint>
#include <vector>

#include "common/memory.h"

namespace {

bool isSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads the raster's samples, a row of every channel at a time, in file order.
class SampleReader {
 public:
  SampleReader(const unsigned char* bytes, std::size_t size, const PnmHeader& header)
      : bytes_(bytes), size_(size), at_(header.rasterAt), header_(header) {}

  // Puts the next sample into `value`; false where the raster has no more.
  bool next(std::uint32_t& value) {
    if (header_.kind == 1) return nextBit(value);
    if (header_.ascii()) return nextNumber(value);
    if (header_.maxval < 256) {
      if (at_ >= size_) return false;
      value = bytes_[at_++];
    } else {
      if (at_ >= size_ || size_ - at_ < 2) return false;
      value = std::uint32_t(bytes_[at_]) << 8 | bytes_[at_ + 1];
      at_ += 2;
    }
    return true;
  }

 private:
  void skipSpace() {
    while (at_ < size_ && isSpace(bytes_[at_])) ++at_;
  }
  bool nextBit(std::uint32_t& value) {
    skipSpace();
    if (at_ >= size_ || (bytes_[at_] != '0' && bytes_[at_] != '1')) return false;
    value = bytes_[at_++] - '0';
    return true;
  }
  bool nextNumber(std::uint32_t& value) {
    skipSpace();
    if (at_ >= size_ || bytes_[at_] < '0' || bytes_[at_] > '9') return false;
    value = 0;
    while (at_ < size_ && bytes_[at_] >= '0' && bytes_[at_] <= '9') {
      value = value * 10 + (bytes_[at_++] - '0');
      if (value > header_.maxval) return false;
    }
    // A number ends at whitespace or the file's end.
    return at_ >= size_ || isSpace(bytes_[at_]);
  }

  const unsigned char* bytes_;
  std::size_t size_;
  std::size_t at_;

 public:
  // Where the next sample starts.
  std::size_t at() const { return at_; }

 private:
  const PnmHeader& header_;
};

// Raw bitmaps: each row starts on a byte of its own, its first texel in the
// top bit; checkPnm found every row's bytes there.
void decodeRawBitmap(const unsigned char* bytes, const PnmHeader& header, const LevelView& view,
                     unsigned char* texels, DecodedRows* rows) {
  const std::uint64_t rowBytes = header.rawRowBytes();
  unsigned char* out = texels;
  for (unsigned y = 0; y < view.height; ++y) {
    const unsigned char* row = bytes + header.rasterAt + y * rowBytes;
    for (unsigned x = 0; x < view.width; ++x, out += 3) {
      out[0] = out[1] = out[2] = (row[x / 8] >> (7 - x % 8) & 1) != 0 ? 0 : 255;
    }
    if (rows != nullptr) rows->rowsDecoded(y + 1);
  }
}

// The level's texels: RGBA where the image has alpha (a PAM tuple type of
// an even count of channels), else RGB, as a PNG's, a quarter less memory.
ByteLayout texelsOf(const PnmHeader& header) {
  return rgbOrRgba(header.kind != 4 && header.channels % 2 == 0);
}

bool decodeSamples(const unsigned char* bytes, std::size_t size, const PnmHeader& header,
                   const LevelView& view, unsigned char* texels, DecodedRows* rows,
                   bool releaseAsRead) {
  // Each stored value's 8-bit value, looked up.
  std::vector<unsigned char> scaled(header.maxval + 1);
  for (std::uint32_t v = 0; v <= header.maxval; ++v) {
    const std::uint32_t value = (v * 255 + header.maxval / 2) / header.maxval;
    scaled[v] = static_cast<unsigned char>(header.inkIsSet() ? 255 - value : value);
  }
  SampleReader reader(bytes, size, header);
  ReleaseAsRead release(bytes + header.rasterAt, releaseAsRead);
  const unsigned channels = view.layout.channels;
  unsigned char* out = texels;
  std::uint32_t sample[4] = {0, 0, 0, 0};
  for (unsigned y = 0; y < view.height; ++y) {
    for (unsigned x = 0; x < view.width; ++x, out += channels) {
      for (unsigned c = 0; c < header.channels; ++c) {
        if (!reader.next(sample[c]) || sample[c] > header.maxval) return false;
      }
      const bool colour = header.channels >= 3;
      out[0] = scaled[sample[0]];
      out[1] = scaled[sample[colour ? 1 : 0]];
      out[2] = scaled[sample[colour ? 2 : 0]];
      if (channels == 4) out[3] = scaled[sample[header.channels - 1]];
    }
    release.readUpTo(bytes + reader.at());
    if (rows != nullptr) rows->rowsDecoded(y + 1);
  }
  return true;
}

}  // namespace

OwnDecode decodePnm(const unsigned char* bytes, std::size_t size, const PnmHeader& header,
                    UninitializedBytes& texels, LevelView& view, DecodedRows* rows,
                    bool releaseAsRead) {
  return decodeRowsInto(static_cast<unsigned>(header.width), static_cast<unsigned>(header.height),
                        texelsOf(header), texels, view, rows, [&](unsigned char* into, DecodedRows* told) {
                          if (header.kind == 4) {
                            decodeRawBitmap(bytes, header, view, into, told);
                            return true;
                          }
                          return decodeSamples(bytes, size, header, view, into, told, releaseAsRead);
                        });
}
