// A table of every layout the image checks accept, each a small file of known texels that must load as exactly those texels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <IL/il.h>
#include <gtest/gtest.h>

#include "bmp_writer.h"
#include "byte_writer.h"
#include "dds_writer.h"
#include "decode/image_formats.h"
#include "decode/load_image.h"
#include "exr_writer.h"
#include "gif_writer.h"
#include "ico_writer.h"
#include "pcx_writer.h"
#include "scratch.h"
#include "tiff_writer.h"
#include "webp_writer.h"

namespace {

// The texels of every fixture: 3x2, the top row white, black, red, the
// bottom row green, blue and a sixth texel that each layout fills in its
// own way (half alpha where it has alpha, else a grey of half its range).
struct Rgba {
  unsigned r, g, b, a;
};
const Rgba W{255, 255, 255, 255}, K{0, 0, 0, 255}, R{255, 0, 0, 255}, G{0, 255, 0, 255},
    B{0, 0, 255, 255};
const unsigned WIDTH = 3, HEIGHT = 2;

struct Layout {
  std::string name;
  std::string fileName;
  std::string bytes;
  std::vector<Rgba> expected;  // rows from the top; none when the check must refuse it
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }


// A channel of `mask` set to `value` out of its range (0 to its maximum).
std::uint64_t field(std::uint64_t mask, std::uint64_t value) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  return (value << shift) & mask;
}
std::uint64_t maxOf(std::uint64_t mask) {
  if (mask == 0) return 0;
  while ((mask & 1) == 0) mask >>= 1;
  return mask;
}

// ---- DDS: 3x2 uncompressed, the texels as masks give them.
struct Masks {
  std::uint32_t r, g, b, a;
};
std::string ddsHeader(std::uint32_t formatFlags, unsigned bits, const Masks& m) {
  DdsFields fields;
  fields.flags = 0x100F;  // CAPS, HEIGHT, WIDTH, PITCH, PIXELFORMAT
  fields.width = WIDTH;
  fields.height = HEIGHT;
  fields.pitch = WIDTH * bits / 8;
  fields.formatFlags = formatFlags;
  fields.bits = bits;
  const std::uint32_t masks[4] = {m.r, m.g, m.b, m.a};
  std::copy(masks, masks + 4, fields.masks);
  return ddsHeaderOf(fields);
}
// Each texel of the fixture as fractions of full range: 1 full, 0 none,
// 2 half (the range's maximum divided by 2, rounded up).
std::uint64_t level(std::uint64_t mask, int which) {
  const std::uint64_t max = maxOf(mask);
  return which == 1 ? max : which == 2 ? (max + 1) / 2 : 0;
}
const int RGB_PATTERN[6][3] = {{1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 2, 2}};
std::string rgbDds(unsigned bits, const Masks& m) {
  std::string bytes = ddsHeader(m.a ? 0x41 : 0x40, bits, m);
  for (int t = 0; t < 6; ++t) {
    const bool half = t == 5;
    std::uint64_t texel = field(m.r, level(m.r, RGB_PATTERN[t][0])) |
                          field(m.g, level(m.g, RGB_PATTERN[t][1])) |
                          field(m.b, level(m.b, RGB_PATTERN[t][2]));
    if (m.a) {
      // With alpha the sixth texel is white at half alpha.
      if (half) texel = field(m.r, maxOf(m.r)) | field(m.g, maxOf(m.g)) | field(m.b, maxOf(m.b));
      texel |= field(m.a, half ? maxOf(m.a) / 2 + (maxOf(m.a) > 1 ? 1 : 0) : maxOf(m.a));
    }
    appendLittleEndian(bytes, texel, bits / 8);
  }
  return bytes;
}
// 24-bit texels in rows `pitch` bytes apart, the pitch flagged.
std::string paddedRgbDds(unsigned pitch) {
  const std::string packed = rgbDds(24, {0xFF0000, 0xFF00, 0xFF, 0});
  std::string bytes = packed.substr(0, 128);
  putLittleEndian(bytes, 20, pitch, 4);
  for (unsigned row = 0; row < HEIGHT; ++row) {
    bytes += packed.substr(128 + row * WIDTH * 3, WIDTH * 3);
    bytes.resize(128 + (row + 1) * pitch, '\x7F');
  }
  return bytes;
}
// Luminance: white, black, white, black, white and a half grey, or with
// alpha a white at half alpha.
std::string luminanceDds(unsigned bits, std::uint32_t l, std::uint32_t a) {
  std::string bytes = ddsHeader(a ? 0x20001 : 0x20000, bits, {l, 0, 0, a});
  const int pattern[6] = {1, 0, 1, 0, 1, 2};
  for (int t = 0; t < 6; ++t) {
    std::uint64_t texel = field(l, level(l, t == 5 && a ? 1 : pattern[t]));
    if (a) texel |= field(a, t == 5 ? (maxOf(a) + 1) / 2 : maxOf(a));
    appendLittleEndian(bytes, texel, bits / 8);
  }
  return bytes;
}
// ---- DDS with a DX10 header: `data` is the 3x2 texels, or their block, in
// DXGI format `format`.
std::string dx10Dds(unsigned format, const std::string& data) {
  DdsFields fields;
  fields.width = WIDTH;
  fields.height = HEIGHT;
  fields.formatFlags = 0x4;  // a FourCC
  fields.fourCC = "DX10";
  std::string h = ddsHeaderOf(fields);
  putLittleEndian(h, 128, format, 4);
  putLittleEndian(h, 132, 3, 4);  // a 2D texture
  putLittleEndian(h, 136, 0, 4);
  putLittleEndian(h, 140, 1, 4);  // one in its array
  putLittleEndian(h, 144, 0, 4);
  return h + data;
}
// The bytes of each texel, one channel after the other in `order` ("rgba",
// "bgrx"; x is a byte that nothing reads).
std::string texelBytes(const std::vector<Rgba>& texels, const std::string& order) {
  std::string bytes;
  for (const Rgba& t : texels) {
    for (char c : order) {
      bytes += static_cast<char>(c == 'r' ? t.r : c == 'g' ? t.g : c == 'b' ? t.b : c == 'a' ? t.a : 0x5A);
    }
  }
  return bytes;
}
// One block of 3x2 texels W K W over K W K: endpoints white and black,
// two bits an index, a row of four texels a byte.
const std::string WHITE_BLACK_BLOCK("\xFF\xFF\x00\x00\x04\x11\x00\x00", 8);
// DXT5 alpha: 255 and 0, every index 0 (255) but the block's texel 6 (the
// fixture's sixth), index 1 (0).
const std::string SIXTH_CLEAR_ALPHA("\xFF\x00\x00\x00\x04\x00\x00\x00", 8);

std::vector<Rgba> rgbExpected(Rgba sixth) { return {W, K, R, G, B, sixth}; }
std::vector<Rgba> greyExpected(Rgba sixth) { return {W, K, W, K, W, sixth}; }

// ---- TGA: 3x2; `bits` per texel, type 2 (true colour), 3 (grey) or 1
// (mapped), RLE adding 8.
std::string tgaHeader(unsigned type, unsigned bits, bool topLeft, unsigned mapLength,
                      unsigned mapBits, unsigned alphaBits, bool rightFirst = false) {
  std::string h;
  putLittleEndian(h, 0, 0, 1);
  putLittleEndian(h, 1, mapLength ? 1 : 0, 1);
  putLittleEndian(h, 2, type, 1);
  putLittleEndian(h, 3, 0, 2);
  putLittleEndian(h, 5, mapLength, 2);
  putLittleEndian(h, 7, mapLength ? mapBits : 0, 1);
  putLittleEndian(h, 12, WIDTH, 2);
  putLittleEndian(h, 14, HEIGHT, 2);
  putLittleEndian(h, 16, bits, 1);
  putLittleEndian(h, 17, alphaBits | (topLeft ? 0x20 : 0) | (rightFirst ? 0x10 : 0), 1);
  return h;
}
// One texel as stored at `bits`: BGR(A) at 24 and 32, A1R5G5B5 at 15 and 16.
std::uint64_t tgaTexel(const Rgba& c, unsigned bits) {
  if (bits >= 24) return c.b | c.g << 8 | c.r << 16 | std::uint64_t(c.a) << 24;
  return (c.b >> 3) | (c.g >> 3) << 5 | (c.r >> 3) << 10 | (c.a >= 128 ? 0x8000 : 0);
}
// The six stored texels, rows and texels within them in file order.
std::vector<Rgba> storedOrder(const std::vector<Rgba>& texels, bool topLeft,
                              bool rightFirst = false) {
  std::vector<Rgba> rows =
      topLeft ? texels
              : std::vector<Rgba>{texels[3], texels[4], texels[5], texels[0], texels[1], texels[2]};
  if (rightFirst) {
    for (std::size_t row = 0; row < rows.size(); row += WIDTH) std::swap(rows[row], rows[row + 2]);
  }
  return rows;
}
std::string trueColourTga(unsigned bits, bool topLeft, const Rgba& sixth, unsigned mapLength = 0,
                          bool rle = false, bool rightFirst = false) {
  const unsigned alphaBits = bits == 32 ? 8 : bits == 16 ? 1 : 0;
  std::string bytes = tgaHeader(rle ? 10 : 2, bits, topLeft, mapLength, 24, alphaBits, rightFirst);
  for (unsigned i = 0; i < mapLength; ++i) appendLittleEndian(bytes, 0x102030 * (i + 1), 3);  // never used
  const std::vector<Rgba> stored = storedOrder({W, K, R, G, B, sixth}, topLeft, rightFirst);
  for (const Rgba& c : stored) {
    if (rle) appendLittleEndian(bytes, 0, 1);  // a raw packet of one texel each
    appendLittleEndian(bytes, tgaTexel(c, bits), (bits + 7) / 8);
  }
  return bytes;
}
std::string greyTga(bool topLeft, unsigned mapLength = 0, bool rle = false) {
  std::string bytes = tgaHeader(rle ? 11 : 3, 8, topLeft, mapLength, 24, 0);
  for (unsigned i = 0; i < mapLength; ++i) appendLittleEndian(bytes, 0x102030 * (i + 1), 3);
  const unsigned top[3] = {255, 0, 128}, bottom[3] = {64, 200, 1};
  if (rle) {
    // Each row one raw packet of three.
    for (const unsigned* row : topLeft ? std::vector<const unsigned*>{top, bottom}
                                       : std::vector<const unsigned*>{bottom, top}) {
      appendLittleEndian(bytes, 2, 1);
      for (int i = 0; i < 3; ++i) appendLittleEndian(bytes, row[i], 1);
    }
    return bytes;
  }
  for (const unsigned* row : topLeft ? std::vector<const unsigned*>{top, bottom}
                                     : std::vector<const unsigned*>{bottom, top}) {
    for (int i = 0; i < 3; ++i) appendLittleEndian(bytes, row[i], 1);
  }
  return bytes;
}
// 16-bit texels whose header claims an alpha bit that none of them sets:
// opaque, as every texel would otherwise vanish.
std::string tga16WithoutAlphaBits() {
  std::string bytes = tgaHeader(2, 16, false, 0, 0, 1);
  for (const Rgba& c : storedOrder({W, K, R, G, B, {128, 128, 128, 255}}, false)) {
    appendLittleEndian(bytes, tgaTexel(c, 16) & 0x7FFF, 2);
  }
  return bytes;
}
// Grey and alpha in 16 bits, grey in the low byte: a row of grey at full,
// none and half alpha over a row of greys at full, none and half alpha.
const std::vector<Rgba> GREY_ALPHA_TGA = {{255, 255, 255, 255}, {0, 0, 0, 0}, {128, 128, 128, 64},
                                          {64, 64, 64, 255}, {200, 200, 200, 0}, {1, 1, 1, 128}};
std::string greyAlphaTga(bool topLeft, bool rle) {
  std::string bytes = tgaHeader(rle ? 11 : 3, 16, topLeft, 0, 0, 8);
  const std::vector<Rgba> stored = storedOrder(GREY_ALPHA_TGA, topLeft);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (rle && i % WIDTH == 0) appendLittleEndian(bytes, WIDTH - 1, 1);  // a raw packet a row
    appendLittleEndian(bytes, stored[i].r | stored[i].a << 8, 2);
  }
  return bytes;
}
const std::vector<Rgba> GREY_TGA = {{255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 255},
                                    {64, 64, 64, 255},    {200, 200, 200, 255}, {1, 1, 1, 255}};
// Mapped: the map holds the six colours in reverse, the indices pick them.
std::string mappedTga(unsigned mapBits, bool rle, const Rgba& sixth) {
  const std::vector<Rgba> colours = {sixth, B, G, R, K, W};
  std::string bytes = tgaHeader(rle ? 9 : 1, 8, false, 6, mapBits, mapBits == 32 ? 8 : 0);
  for (const Rgba& c : colours) appendLittleEndian(bytes, tgaTexel(c, mapBits), (mapBits + 7) / 8);
  const unsigned indices[6] = {2, 1, 0, 5, 4, 3};  // bottom row first: G B sixth, W K R
  if (rle) {
    appendLittleEndian(bytes, 2, 1);  // each row a raw packet of three
    for (int i = 0; i < 3; ++i) appendLittleEndian(bytes, indices[i], 1);
    appendLittleEndian(bytes, 2, 1);
    for (int i = 3; i < 6; ++i) appendLittleEndian(bytes, indices[i], 1);
    return bytes;
  }
  for (unsigned index : indices) appendLittleEndian(bytes, index, 1);
  return bytes;
}

// ---- BMP: 3x2, rows padded to 4 bytes, bottom row first unless `topDown`.
// Rows of texels stored through `store` (which appends one texel), padded.
std::string bmpRows(const std::vector<Rgba>& texels, bool topDown, unsigned bits,
                    std::uint64_t (*store)(const Rgba&)) {
  std::string data;
  for (int row : topDown ? std::vector<int>{0, 1} : std::vector<int>{1, 0}) {
    const std::size_t start = data.size();
    for (unsigned x = 0; x < WIDTH; ++x) appendLittleEndian(data, store(texels[row * WIDTH + x]), bits / 8);
    while ((data.size() - start) % 4) data += '\0';
  }
  return data;
}
std::uint64_t bgr(const Rgba& c) { return c.b | c.g << 8 | c.r << 16; }
std::uint64_t bgra(const Rgba& c) { return bgr(c) | std::uint64_t(c.a) << 24; }
std::uint64_t x1r5g5b5(const Rgba& c) { return (c.b >> 3) | (c.g >> 3) << 5 | (c.r >> 3) << 10; }
std::uint64_t r5g6b5(const Rgba& c) { return (c.b >> 3) | (c.g >> 2) << 5 | (c.r >> 3) << 11; }
const Rgba GREY{128, 128, 128, 255};
// Paletted: indices into {W, K, R, G, B, GREY}.
const std::vector<std::uint32_t> PALETTE = {0xFFFFFF, 0, 0xFF0000, 0xFF00, 0xFF, 0x808080};
std::vector<std::uint32_t> palette16() {
  std::vector<std::uint32_t> p = PALETTE;
  p.resize(16, 0x123456);
  return p;
}
// With `padded`, each RLE row also covers its padding to 4 bytes, with a
// run of index 0 (as ImageMagick writes it).
std::string paletteRows(unsigned bits, bool rle, bool padded = false) {
  // Bottom row: G B GREY (3 4 5); top row: W K R (0 1 2).
  const unsigned rows[2][3] = {{3, 4, 5}, {0, 1, 2}};
  std::string data;
  for (const auto& row : rows) {
    if (rle) {
      // Absolute runs need at least 3 texels: one of 3, then the line's end.
      appendLittleEndian(data, 0, 1);
      appendLittleEndian(data, 3, 1);
      if (bits == 8) {
        for (unsigned i : row) appendLittleEndian(data, i, 1);
        appendLittleEndian(data, 0, 1);  // absolute runs are padded to a 16-bit boundary
      } else {
        appendLittleEndian(data, row[0] << 4 | row[1], 1);
        appendLittleEndian(data, row[2] << 4, 1);
      }
      if (padded) appendLittleEndian(data, bits == 8 ? 0x0001 : 0x0005, 2);
      appendLittleEndian(data, 0, 2);  // end of line
      continue;
    }
    const std::size_t start = data.size();
    if (bits == 8) {
      for (unsigned i : row) appendLittleEndian(data, i, 1);
    } else if (bits == 4) {
      appendLittleEndian(data, row[0] << 4 | row[1], 1);
      appendLittleEndian(data, row[2] << 4, 1);
    }
    while ((data.size() - start) % 4) data += '\0';
  }
  if (rle) {
    data.resize(data.size() - 2);
    appendLittleEndian(data, 0x0100, 2);  // end of bitmap in place of the last line's end
  }
  return data;
}
// 1-bit: black and white, with a palette of those two.
std::string monoBmp(unsigned infoSize = 40) {
  std::string data;
  // Bottom row: K W K (0 1 0), top row W K W (1 0 1), each padded to 4 bytes.
  appendLittleEndian(data, 0x40, 4);
  appendLittleEndian(data, 0xA0, 4);
  return bmpFile(WIDTH, HEIGHT, infoSize, 1, 0, false, {0, 0xFFFFFF}, {}, data);
}

// ---- PCX: 3x2, each plane of each row RLE-encoded, lines of `lineBytes`:
// 4 as the format asks (even), or as few as the texels take, as ImageMagick
// writes them.
std::string pcxFile(unsigned bits, unsigned planes, const std::vector<std::string>& lines,
                    const std::string& headerPalette, const std::string& endPalette,
                    unsigned lineBytes = 4) {
  std::string bytes = pcxHeader(WIDTH, HEIGHT, bits, planes, lineBytes, headerPalette);
  for (const std::string& line : lines) bytes += pcxRunsOf(line.substr(0, lineBytes));
  if (!endPalette.empty()) bytes += '\x0C' + endPalette;
  return bytes;
}
std::string line4(unsigned a, unsigned b, unsigned c, unsigned d = 0) {
  return std::string{char(a), char(b), char(c), char(d)};
}
std::string palettedPcx(unsigned lineBytes = 4) {
  std::string palette;
  for (std::uint32_t entry : PALETTE) {
    palette += char(entry >> 16);
    palette += char(entry >> 8);
    palette += char(entry);
  }
  palette.resize(768, '\0');
  return pcxFile(8, 1, {line4(0, 1, 2), line4(3, 4, 5)}, "", palette, lineBytes);
}
std::string rgbPcx(unsigned planes, unsigned lineBytes = 4) {
  // Each row: the red plane, the green plane, the blue plane (, alpha).
  const std::vector<Rgba> texels = {W, K, R, G, B, {255, 255, 255, 128}};
  std::vector<std::string> lines;
  for (int row = 0; row < 2; ++row) {
    for (unsigned p = 0; p < planes; ++p) {
      unsigned v[3];
      for (int x = 0; x < 3; ++x) {
        const Rgba& c = texels[row * 3 + x];
        v[x] = p == 0 ? c.r : p == 1 ? c.g : p == 2 ? c.b : c.a;
      }
      lines.push_back(line4(v[0], v[1], v[2]));
    }
  }
  return pcxFile(8, planes, lines, "", "", lineBytes);
}
// 16 colours in four planes of one bit: the header's palette holds the
// six colours, each texel's index is its bits from plane 0 up.
std::string sixteenColourPcx() {
  std::string palette;
  for (std::uint32_t entry : PALETTE) {
    palette += char(entry >> 16);
    palette += char(entry >> 8);
    palette += char(entry);
  }
  palette.resize(48, '\0');
  const unsigned rows[2][3] = {{0, 1, 2}, {3, 4, 5}};
  std::vector<std::string> lines;
  for (const auto& row : rows) {
    for (unsigned plane = 0; plane < 4; ++plane) {
      unsigned bits = 0;
      for (int x = 0; x < 3; ++x) bits |= ((row[x] >> plane) & 1) << (7 - x);
      lines.push_back(line4(bits, 0, 0));
    }
  }
  return pcxFile(1, 4, lines, palette, "");
}
// Top row W K W (1 0 1), bottom K W K (0 1 0), whatever the header's
// palette holds.
std::string monoPcx(const std::string& headerPalette = "", unsigned lineBytes = 4) {
  return pcxFile(1, 1, {line4(0xA0, 0, 0), line4(0x40, 0, 0)}, headerPalette, "", lineBytes);
}

const Rgba HALF_WHITE{255, 255, 255, 128};

// ---- PSD: 3x2, the merged image's planes one channel after the other,
// each plane its six samples (0 to 255, widened to 16 bits where asked).
// PackBits: runs of two or more equal bytes repeated, the rest as they are,
// after a no-op header (128) that readers skip.
std::string packBits(const std::string& row) {
  std::string packed(1, '\x80');
  for (std::size_t i = 0; i < row.size();) {
    std::size_t run = 1;
    while (i + run < row.size() && row[i + run] == row[i] && run < 128) ++run;
    if (run >= 2) {
      packed += static_cast<char>(257 - run);
      packed += row[i];
      i += run;
      continue;
    }
    std::size_t literal = 1;
    while (i + literal < row.size() && literal < 128 &&
           !(i + literal + 1 < row.size() && row[i + literal] == row[i + literal + 1])) {
      ++literal;
    }
    packed += static_cast<char>(literal - 1);
    packed += row.substr(i, literal);
    i += literal;
  }
  return packed;
}
std::string psdFile(unsigned mode, unsigned depth, const std::vector<std::vector<unsigned>>& planes,
                    bool rle, int layerCount = 0, const std::string& colourModeData = "") {
  std::string bytes = "8BPS";
  appendBigEndian(bytes, 1, 2);
  bytes.append(6, '\0');
  appendBigEndian(bytes, planes.size(), 2);
  appendBigEndian(bytes, HEIGHT, 4);
  appendBigEndian(bytes, WIDTH, 4);
  appendBigEndian(bytes, depth, 2);
  appendBigEndian(bytes, mode, 2);
  appendBigEndian(bytes, colourModeData.size(), 4);
  bytes += colourModeData;
  appendBigEndian(bytes, 4, 4);  // image resources: one 4-byte placeholder
  bytes.append(4, '\0');
  if (layerCount == 0) {
    appendBigEndian(bytes, 0, 4);
  } else {
    appendBigEndian(bytes, 6, 4);  // the layer section: its length and count
    appendBigEndian(bytes, 2, 4);
    appendBigEndian(bytes, static_cast<std::uint16_t>(layerCount), 2);
  }
  appendBigEndian(bytes, rle ? 1 : 0, 2);
  std::vector<std::string> rows;
  for (const auto& plane : planes) {
    for (unsigned y = 0; y < HEIGHT; ++y) {
      std::string row;
      for (unsigned x = 0; x < WIDTH; ++x) {
        // At 16 bits a value above 255 is a sample as it stands, the others widened.
        const unsigned v = plane[y * WIDTH + x];
        appendBigEndian(row, depth == 16 && v < 256 ? v * 257 : v, depth / 8);
      }
      if (rle) row = packBits(row);
      rows.push_back(row);
    }
  }
  if (rle) {
    for (const std::string& row : rows) appendBigEndian(bytes, row.size(), 2);
  }
  for (const std::string& row : rows) bytes += row;
  return bytes;
}
// The fixture's planes: red, green, blue and alpha, or grey and alpha.
std::vector<std::vector<unsigned>> planesOf(const std::vector<Rgba>& texels, const std::string& order) {
  std::vector<std::vector<unsigned>> planes;
  for (char c : order) {
    std::vector<unsigned> plane;
    for (const Rgba& t : texels) plane.push_back(c == 'r' ? t.r : c == 'g' ? t.g : c == 'b' ? t.b : c == 'a' ? t.a : 77);
    planes.push_back(plane);
  }
  return planes;
}

// The fixture's inks as Photoshop stores them, inverted (255 is no ink):
// cyan, magenta, yellow and black planes.
const std::vector<std::vector<unsigned>> PSD_INKS = {
    {255, 255, 255, 0, 0, 255}, {255, 255, 0, 255, 0, 255}, {255, 255, 0, 0, 255, 255},
    {255, 0, 255, 255, 255, 128}};
// An indexed file's palette of the fixture's six colours, its reds, greens
// and blues in planes of 256.
std::string psdPalette() {
  std::string palette(768, '\x11');
  const Rgba colours[] = {W, K, R, G, B, GREY};
  for (unsigned i = 0; i < 6; ++i) {
    palette[i] = static_cast<char>(colours[i].r);
    palette[256 + i] = static_cast<char>(colours[i].g);
    palette[512 + i] = static_cast<char>(colours[i].b);
  }
  return palette;
}

// The fixture's samples in `order` as floats of light (the grey is the
// light sRGB's 128 stands for), `bits` of them, or as 32-bit integers
// (each 8-bit value times 0x01010101), in the machine's order.
std::string tiffWideSamples(const std::vector<Rgba>& texels, const std::string& order, unsigned bits,
                            bool floats) {
  std::string bytes;
  for (const Rgba& t : texels) {
    for (char s : order) {
      const unsigned v = s == 'r' || s == 'l' ? t.r : s == 'g' ? t.g : s == 'b' ? t.b : t.a;
      if (!floats) {
        const std::uint32_t wide = v * 0x01010101u;
        bytes.append(reinterpret_cast<const char*>(&wide), 4);
        continue;
      }
      const double light = s == 'a' ? v / 255.0 : v == 128 ? 0.21586050011389926 : v / 255.0;
      if (bits == 16) {
        // Halves of 1.0, 0.5 and 0.0 only, and the grey's nearest, 0.2158203125.
        const std::uint16_t half = light == 1.0 ? 0x3C00 : light == 0.0 ? 0 : v == 128 && s != 'a' ? 0x32E8 : 0x3800;
        bytes.append(reinterpret_cast<const char*>(&half), 2);
      } else if (bits == 32) {
        const float value = static_cast<float>(light);
        bytes.append(reinterpret_cast<const char*>(&value), 4);
      } else {
        bytes.append(reinterpret_cast<const char*>(&light), 8);
      }
    }
  }
  return bytes;
}

// ---- GIF: 3x2, the six colours of PALETTE as a table of eight.
std::vector<std::uint32_t> gifTable() {
  std::vector<std::uint32_t> table = {0xFFFFFF, 0, 0xFF0000, 0xFF00, 0xFF, 0x808080};
  table.resize(8, 0x123456);
  return table;
}
// Two texels, blue and grey, at 1,1: the rest of the screen is background.
GifFrame innerFrame() {
  GifFrame frame;
  frame.left = 1;
  frame.top = 1;
  frame.width = 2;
  frame.height = 1;
  frame.indices = {4, 5};
  return frame;
}
GifFrame wholeFrame() {
  GifFrame frame;
  frame.width = WIDTH;
  frame.height = HEIGHT;
  frame.indices = {0, 1, 2, 3, 4, 5};
  return frame;
}

// ---- TIFF: written by libtiff. The samples of each texel in `order`: r, g,
// b, a, c, m, y, k (as CMYK inks: c = 255 - r and so on, k = 0, or for grey
// the grey's darkness), l (grey, from red), w (grey with white 0), i (the
// texel's index in the fixture), z (0); 8 or 16 bits.
std::string tiffSamples(const std::vector<Rgba>& texels, const std::string& order, unsigned bits) {
  std::string bytes;
  for (std::size_t t = 0; t < texels.size(); ++t) {
    const Rgba& c = texels[t];
    const bool grey = c.r == c.g && c.g == c.b && c.r != 0 && c.r != 255;
    for (char s : order) {
      unsigned v = 0;
      switch (s) {
        case 'r': case 'l': v = c.r; break;
        case 'g': v = c.g; break;
        case 'b': v = c.b; break;
        case 'a': v = c.a; break;
        case 'c': v = grey ? 0 : 255 - c.r; break;
        case 'm': v = grey ? 0 : 255 - c.g; break;
        case 'y': v = grey ? 0 : 255 - c.b; break;
        case 'k': v = grey ? 255 - c.r : 0; break;
        case 'w': v = 255 - c.r; break;
        case 'i': v = static_cast<unsigned>(t); break;
        case 'z': v = 0; break;
      }
      if (bits == 16) {
        const std::uint16_t wide = static_cast<std::uint16_t>(v * 257);
        bytes.append(reinterpret_cast<const char*>(&wide), 2);
      } else {
        bytes += static_cast<char>(v);
      }
    }
  }
  return bytes;
}
TiffLayout tiffLayout(std::uint16_t photometric, std::uint16_t bits, std::uint16_t samples,
                      std::uint16_t extra = 0, std::uint16_t compression = 1) {
  TiffLayout layout;
  layout.photometric = photometric;
  layout.bits = bits;
  layout.samples = samples;
  layout.extra = extra;
  layout.compression = compression;
  return layout;
}
TiffLayout floatLayout(std::uint16_t photometric, std::uint16_t bits, std::uint16_t samples,
                       std::uint16_t extra = 0) {
  TiffLayout layout = tiffLayout(photometric, bits, samples, extra);
  layout.sampleFormat = 3;  // SAMPLEFORMAT_IEEEFP
  return layout;
}
std::string rgbTiff(TiffLayout layout, Rgba sixth = {128, 128, 128, 255}) {
  return tiffBytes(layout, WIDTH, HEIGHT,
                   tiffSamples({W, K, R, G, B, sixth}, layout.samples == 4 ? "rgba" : "rgb",
                               layout.bits));
}
// The fixture's samples in `order`, its extra samples as ExtraSamples names them.
std::string extraSamplesTiff(TiffLayout layout, const std::string& order,
                             std::vector<std::uint16_t> extraSamples, Rgba sixth) {
  layout.samples = static_cast<std::uint16_t>(order.size());
  layout.extraSamples = extraSamples;
  return tiffBytes(layout, WIDTH, HEIGHT, tiffSamples({W, K, R, G, B, sixth}, order, layout.bits));
}
TiffLayout bigEndian(TiffLayout layout) {
  layout.bigEndian = true;
  return layout;
}
TiffLayout planarTiled(TiffLayout layout, bool planar, bool tiled) {
  layout.planar = planar ? 2 : 1;
  layout.tiled = tiled;
  return layout;
}
// A palette of the fixture's six colours, widened to 16 bits, in `entries`.
std::string paletteTiff(unsigned bits) {
  const std::vector<Rgba> colours = {W, K, R, G, B, {128, 128, 128, 255}};
  TiffLayout layout = tiffLayout(3, static_cast<std::uint16_t>(bits), 1);
  const std::size_t entries = std::size_t(1) << bits;
  layout.colourMap.assign(entries * 3, 0x1234);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    layout.colourMap[i] = static_cast<std::uint16_t>(colours[i].r * 257);
    layout.colourMap[entries + i] = static_cast<std::uint16_t>(colours[i].g * 257);
    layout.colourMap[2 * entries + i] = static_cast<std::uint16_t>(colours[i].b * 257);
  }
  if (bits == 8) return tiffBytes(layout, WIDTH, HEIGHT, tiffSamples(colours, "i", 8));
  std::string indices;
  for (unsigned i = 0; i < 6; ++i) indices += static_cast<char>(i);
  return tiffBytes(layout, WIDTH, HEIGHT, indices);
}
std::string monoTiff() {
  return tiffBytes(tiffLayout(1, 1, 1), WIDTH, HEIGHT, std::string("\1\0\1\0\1\0", 6));
}
// The fixture stored for an Orientation: its rows as the file holds them,
// `width` x `height` (2 x 3 for the orientations that turn it).
std::string orientedTiff(std::uint16_t orientation, unsigned width, std::vector<Rgba> stored) {
  TiffLayout layout = tiffLayout(2, 8, 3);
  layout.orientation = orientation;
  return tiffBytes(layout, width, 6 / width, tiffSamples(stored, "rgb", 8));
}
// The first directory's offset to the next one pointed back at itself.
std::string selfLinkedTiff() {
  std::string bytes = rgbTiff(tiffLayout(2, 8, 3));
  auto le = [&](std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i) v |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
  };
  const std::uint32_t directory = le(4, 4);
  putLittleEndian(bytes, directory + 2 + 12 * le(directory, 2), directory, 4);
  return bytes;
}

// ---- Netpbm and SGI: the fixture's texels as samples, `channels` of each
// (3 RGB, 4 RGBA with the sixth texel half transparent), rows from the top.
std::vector<unsigned> fixtureSamples(unsigned channels) {
  const Rgba sixth = channels == 4 ? HALF_WHITE : GREY;
  std::vector<unsigned> samples;
  for (const Rgba& t : {W, K, R, G, B, sixth}) {
    for (unsigned c = 0; c < channels; ++c) samples.push_back(c == 0 ? t.r : c == 1 ? t.g : c == 2 ? t.b : t.a);
  }
  return samples;
}

std::string rawPnm(const std::string& header, unsigned channels) {
  std::string b = header;
  for (unsigned v : fixtureSamples(channels)) b += static_cast<char>(v);
  return b;
}

std::string asciiPpm() {
  std::string b = "P3\n# 3x2\n3 2\n255\n";
  for (unsigned v : fixtureSamples(3)) b += std::to_string(v) + " ";
  return b;
}

// SGI: each channel's plane of rows, the bottom row first; run-length rows
// each one copy of its three samples.
std::string sgiFile(bool rle, unsigned channels) {
  std::string b(512, '\0');
  putBigEndian(b, 0, 474, 2);
  b[2] = rle ? 1 : 0;
  b[3] = 1;
  putBigEndian(b, 4, 3, 2);
  putBigEndian(b, 6, WIDTH, 2);
  putBigEndian(b, 8, HEIGHT, 2);
  putBigEndian(b, 10, channels, 2);
  const std::vector<unsigned> samples = fixtureSamples(channels);
  const std::size_t tables = b.size();
  if (rle) b += std::string(8 * HEIGHT * channels, '\0');
  for (unsigned c = 0; c < channels; ++c) {
    for (unsigned y = 0; y < HEIGHT; ++y) {
      std::string row;
      if (rle) row += static_cast<char>(0x80 | WIDTH);
      for (unsigned x = 0; x < WIDTH; ++x) {
        row += static_cast<char>(samples[((HEIGHT - 1 - y) * WIDTH + x) * channels + c]);
      }
      if (rle) {
        row += '\0';
        const std::size_t index = c * HEIGHT + y;
        putBigEndian(b, tables + 4 * index, b.size(), 4);
        putBigEndian(b, tables + 4 * (HEIGHT * channels + index), row.size(), 4);
      }
      b += row;
    }
  }
  return b;
}

// ---- Radiance HDR: the fixture in RGBE, flat; 1.0 is (128, 128, 128, 129)
// and the grey is the light sRGB's 128 stands for, 0.2158: 221 of 2^10.
std::string hdrFixture() {
  std::string b = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 3\n";
  const unsigned char texels[6][4] = {{128, 128, 128, 129}, {0, 0, 0, 0}, {128, 0, 0, 129},
                                      {0, 128, 0, 129},     {0, 0, 128, 129}, {221, 221, 221, 126}};
  for (const auto& texel : texels) b.append(reinterpret_cast<const char*>(texel), 4);
  return b;
}

// ---- DDS of the packed, wide and float forms: the fixture's six texels,
// each given as its stored value, `bytes` little-endian bytes each.
std::string storedTexels(const std::vector<std::uint64_t>& texels, unsigned bytes) {
  std::string b;
  for (std::uint64_t t : texels) appendLittleEndian(b, t, bytes);
  return b;
}
// Four channels of `bytes` each a texel, R first.
std::string channelTexels(const std::vector<std::vector<std::uint32_t>>& texels, unsigned bytes) {
  std::string b;
  for (const auto& t : texels) {
    for (std::uint32_t c : t) appendLittleEndian(b, c, bytes);
  }
  return b;
}
// A Direct3D 9 format named by its number in the FourCC, with no DX10 header.
std::string legacyNumberedDds(std::uint32_t code, const std::string& data) {
  std::string b = dx10Dds(0, "").substr(0, 128);
  putLittleEndian(b, 84, code, 4);
  return b + data;
}
const std::uint32_t HALF_ONE = 0x3C00, HALF_HALF = 0x3800, FLOAT_ONE = 0x3F800000,
                    FLOAT_HALF = 0x3F000000, FLOAT_FOUR = 0x40800000;
// Linear light of 0.5 shown as sRGB: 187.5 rounded.
const Rgba LINEAR_HALF{188, 188, 188, 128};

// ---- ICO: the fixture as a 24-bit DIB entry, rows from the bottom padded
// to 12 bytes, the sixth texel (grey) transparent by its AND mask.
std::string icoFixture() {
  const Rgba texels[] = {W, K, R, G, B, GREY};
  std::string rows;
  for (int y = HEIGHT - 1; y >= 0; --y) {
    for (unsigned x = 0; x < WIDTH; ++x) {
      const Rgba& t = texels[y * WIDTH + x];
      rows += {static_cast<char>(t.b), static_cast<char>(t.g), static_cast<char>(t.r)};
    }
    rows += std::string(3, '\0');
  }
  const std::string mask = std::string("\x20\0\0\0", 4) + std::string(4, '\0');
  return icoFile({dib(WIDTH, HEIGHT, 24, "", rows, mask)});
}

std::vector<Layout> layouts() {
  const std::uint32_t R8 = 0xFF0000, G8 = 0xFF00, B8 = 0xFF, A8 = 0xFF000000;
  return {
      // DDS, every kind of mask set: 8-bit channels, narrow and wide ones.
      {"DdsA8R8G8B8", "t.dds", rgbDds(32, {R8, G8, B8, A8}), rgbExpected(HALF_WHITE)},
      {"DdsX8R8G8B8", "t.dds", rgbDds(32, {R8, G8, B8, 0}), rgbExpected({128, 128, 128, 255})},
      {"DdsA8B8G8R8", "t.dds", rgbDds(32, {B8, G8, R8, A8}), rgbExpected(HALF_WHITE)},
      {"DdsR8G8B8", "t.dds", rgbDds(24, {R8, G8, B8, 0}), rgbExpected({128, 128, 128, 255})},
      // Rows of 9 bytes padded to a pitch of 12.
      {"DdsR8G8B8PaddedPitch", "t.dds", paddedRgbDds(12), rgbExpected({128, 128, 128, 255})},
      // A 5-bit half is 16 of 31: 16 * 255 / 31 = 131.6; 6-bit 32 of 63: 129.5.
      {"DdsR5G6B5", "t.dds", rgbDds(16, {0xF800, 0x7E0, 0x1F, 0}), rgbExpected({132, 130, 132, 255})},
      {"DdsX1R5G5B5", "t.dds", rgbDds(16, {0x7C00, 0x3E0, 0x1F, 0}), rgbExpected({132, 132, 132, 255})},
      // One bit of alpha has no half: the sixth texel is transparent white.
      {"DdsA1R5G5B5", "t.dds", rgbDds(16, {0x7C00, 0x3E0, 0x1F, 0x8000}), rgbExpected({255, 255, 255, 0})},
      // 8 of 15: 136.
      {"DdsA4R4G4B4", "t.dds", rgbDds(16, {0xF00, 0xF0, 0xF, 0xF000}), rgbExpected({255, 255, 255, 136})},
      {"DdsX4R4G4B4", "t.dds", rgbDds(16, {0xF00, 0xF0, 0xF, 0}), rgbExpected({136, 136, 136, 255})},
      // 4 of 7: 145.7; 2 of 3: 170.
      {"DdsR3G3B2", "t.dds", rgbDds(8, {0xE0, 0x1C, 0x3, 0}), rgbExpected({146, 146, 170, 255})},
      {"DdsA8R3G3B2", "t.dds", rgbDds(16, {0xE0, 0x1C, 0x3, 0xFF00}), rgbExpected(HALF_WHITE)},
      // Two bits of alpha: 2 of 3 is 170.
      {"DdsA2R10G10B10", "t.dds", rgbDds(32, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}),
       rgbExpected({255, 255, 255, 170})},
      {"DdsA2B10G10R10", "t.dds", rgbDds(32, {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000}),
       rgbExpected({255, 255, 255, 170})},
      {"DdsL8", "t.dds", luminanceDds(8, 0xFF, 0), greyExpected({128, 128, 128, 255})},
      {"DdsL16", "t.dds", luminanceDds(16, 0xFFFF, 0), greyExpected({128, 128, 128, 255})},
      {"DdsA8L8", "t.dds", luminanceDds(16, 0xFF, 0xFF00), greyExpected(HALF_WHITE)},
      {"DdsA4L4", "t.dds", luminanceDds(8, 0x0F, 0xF0), greyExpected({255, 255, 255, 136})},
      // DDS with a DX10 header: the 8-bit formats and BC1 to BC3.
      {"DdsDx10R8G8B8A8", "t.dds", dx10Dds(28, texelBytes(rgbExpected(HALF_WHITE), "rgba")),
       rgbExpected(HALF_WHITE)},
      {"DdsDx10B8G8R8A8Srgb", "t.dds", dx10Dds(91, texelBytes(rgbExpected(HALF_WHITE), "bgra")),
       rgbExpected(HALF_WHITE)},
      {"DdsDx10B8G8R8X8", "t.dds", dx10Dds(88, texelBytes(rgbExpected(GREY), "bgrx")),
       rgbExpected(GREY)},
      {"DdsDx10R8", "t.dds", dx10Dds(61, texelBytes(greyExpected(GREY), "r")), greyExpected(GREY)},
      // Two channels of a normal map: blue is the Z of the unit normal.
      {"DdsDx10R8G8", "t.dds",
       dx10Dds(49, texelBytes({{255, 128, 0, 0}, {0, 128, 0, 0}, {128, 255, 0, 0}, {128, 0, 0, 0},
                               {128, 128, 0, 0}, {218, 40, 0, 0}}, "rg")),
       {{255, 128, 128, 255}, {0, 128, 128, 255}, {128, 255, 128, 255}, {128, 0, 128, 255},
        {128, 128, 255, 255}, {218, 40, 148, 255}}},
      // Alpha alone: black with its alpha, as graphics hardware samples it.
      {"DdsA8", "t.dds",
       ddsHeader(0x2, 8, {0, 0, 0, 0xFF}) + storedTexels({255, 255, 255, 255, 255, 128}, 1),
       {{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 128}}},
      {"DdsDx10A8", "t.dds", dx10Dds(65, storedTexels({255, 255, 255, 255, 255, 128}, 1)),
       {{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 128}}},
      // Packed: the sixth of 16 of 31 and 32 of 63, rounded to 132 and 130.
      {"DdsDx10B5G6R5", "t.dds",
       dx10Dds(85, storedTexels({0xFFFF, 0, 0xF800, 0x07E0, 0x001F, 0x8410}, 2)),
       rgbExpected({132, 130, 132, 255})},
      {"DdsDx10B5G5R5A1", "t.dds",
       dx10Dds(86, storedTexels({0xFFFF, 0x8000, 0xFC00, 0x83E0, 0x801F, 0x7FFF}, 2)),
       rgbExpected({255, 255, 255, 0})},
      {"DdsDx10B4G4R4A4", "t.dds",
       dx10Dds(115, storedTexels({0xFFFF, 0xF000, 0xFF00, 0xF0F0, 0xF00F, 0x8FFF}, 2)),
       rgbExpected({255, 255, 255, 136})},
      {"DdsDx10R10G10B10A2", "t.dds",
       dx10Dds(24, storedTexels({0xFFFFFFFF, 0xC0000000, 0xC00003FF, 0xC00FFC00, 0xFFF00000,
                                 512 | 512 << 10 | 512 << 20 | 1u << 30}, 4)),
       rgbExpected({128, 128, 128, 85})},
      // Wide and float: 16-bit channels as stored, floats as linear light
      // (4.0 clamped to white).
      {"DdsDx10R16G16B16A16", "t.dds",
       dx10Dds(11, channelTexels({{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0, 0xFFFF},
                                  {0xFFFF, 0, 0, 0xFFFF}, {0, 0xFFFF, 0, 0xFFFF},
                                  {0, 0, 0xFFFF, 0xFFFF}, {0x8000, 0x8000, 0x8000, 0x8000}}, 2)),
       rgbExpected({128, 128, 128, 128})},
      // 25764 of 65535 is 100.25 of 255: rounded to nearest, not up.
      {"DdsDx10R16G16B16A16Rounded", "t.dds",
       dx10Dds(11, channelTexels({{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0, 0xFFFF},
                                  {0xFFFF, 0, 0, 0xFFFF}, {0, 0xFFFF, 0, 0xFFFF},
                                  {0, 0, 0xFFFF, 0xFFFF}, {25764, 25764, 25764, 25764}}, 2)),
       rgbExpected({100, 100, 100, 100})},
      {"DdsDx10R16G16B16A16Float", "t.dds",
       dx10Dds(10, channelTexels({{HALF_ONE, HALF_ONE, HALF_ONE, HALF_ONE}, {0, 0, 0, HALF_ONE},
                                  {HALF_ONE, 0, 0, HALF_ONE}, {0, HALF_ONE, 0, HALF_ONE},
                                  {0, 0, HALF_ONE, HALF_ONE}, {HALF_HALF, HALF_HALF, HALF_HALF, HALF_HALF}}, 2)),
       rgbExpected(LINEAR_HALF)},
      {"DdsDx10R32G32B32A32Float", "t.dds",
       dx10Dds(2, channelTexels({{FLOAT_FOUR, FLOAT_FOUR, FLOAT_FOUR, FLOAT_ONE}, {0, 0, 0, FLOAT_ONE},
                                 {FLOAT_ONE, 0, 0, FLOAT_ONE}, {0, FLOAT_ONE, 0, FLOAT_ONE},
                                 {0, 0, FLOAT_ONE, FLOAT_ONE}, {FLOAT_HALF, FLOAT_HALF, FLOAT_HALF, FLOAT_HALF}}, 4)),
       rgbExpected(LINEAR_HALF)},
      // 1.0 and 0.5 of 11 bits (exponent 15 and 14 over 6 bits of mantissa) and of 10.
      {"DdsDx10R11G11B10Float", "t.dds",
       dx10Dds(26, storedTexels({0x3C0 | 0x3C0 << 11 | 0x1E0u << 22, 0, 0x3C0, 0x3C0 << 11, 0x1E0u << 22,
                                 0x380 | 0x380 << 11 | 0x1C0u << 22}, 4)),
       rgbExpected({188, 188, 188, 255})},
      // Mantissas of 256 with a shared exponent of 16 are 1.0, of 15 0.5.
      {"DdsDx10R9G9B9E5", "t.dds",
       dx10Dds(67, storedTexels({256 | 256 << 9 | 256 << 18 | 16u << 27, 0, 256 | 16u << 27,
                                 256 << 9 | 16u << 27, 256 << 18 | 16u << 27,
                                 256 | 256 << 9 | 256 << 18 | 15u << 27}, 4)),
       rgbExpected({188, 188, 188, 255})},
      {"DdsA16B16G16R16F", "t.dds",
       legacyNumberedDds(113, channelTexels({{HALF_ONE, HALF_ONE, HALF_ONE, HALF_ONE}, {0, 0, 0, HALF_ONE},
                                             {HALF_ONE, 0, 0, HALF_ONE}, {0, HALF_ONE, 0, HALF_ONE},
                                             {0, 0, HALF_ONE, HALF_ONE}, {HALF_HALF, HALF_HALF, HALF_HALF, HALF_HALF}}, 2)),
       rgbExpected(LINEAR_HALF)},
      {"DdsDx10Bc1", "t.dds", dx10Dds(71, WHITE_BLACK_BLOCK), {W, K, W, K, W, K}},
      {"DdsDx10Bc3Srgb", "t.dds", dx10Dds(78, SIXTH_CLEAR_ALPHA + WHITE_BLACK_BLOCK),
       {W, K, W, K, W, {0, 0, 0, 0}}},

      // TIFF: every compression but JPEG (lossy), strips and tiles, planes,
      // 8 and 16 bits, both byte orders, alpha of both kinds, grey, palettes,
      // CMYK, and every orientation.
      {"TiffRgb", "t.tif", rgbTiff(tiffLayout(2, 8, 3)), rgbExpected(GREY)},
      {"TiffRgbLzw", "t.tif", rgbTiff(tiffLayout(2, 8, 3, 0, 5)), rgbExpected(GREY)},
      {"TiffRgbDeflate", "t.tif", rgbTiff(tiffLayout(2, 8, 3, 0, 8)), rgbExpected(GREY)},
      {"TiffRgbPackBits", "t.tif", rgbTiff(tiffLayout(2, 8, 3, 0, 32773)), rgbExpected(GREY)},
      {"TiffRgb16BigEndian", "t.tif",
       [] { TiffLayout l = tiffLayout(2, 16, 3); l.bigEndian = true; return rgbTiff(l); }(),
       rgbExpected(GREY)},
      {"TiffRgbTiledLzw", "t.tif", rgbTiff(planarTiled(tiffLayout(2, 8, 3, 0, 5), false, true)),
       rgbExpected(GREY)},
      {"TiffRgbPlanes", "t.tif", rgbTiff(planarTiled(tiffLayout(2, 8, 3), true, false)),
       rgbExpected(GREY)},
      {"TiffRgbaUnassociated", "t.tif", rgbTiff(tiffLayout(2, 8, 4, 2), HALF_WHITE),
       rgbExpected(HALF_WHITE)},
      // Premultiplied: half-white stored as half grey, divided out.
      {"TiffRgbaAssociated", "t.tif", rgbTiff(tiffLayout(2, 8, 4, 1), {128, 128, 128, 128}),
       rgbExpected(HALF_WHITE)},
      {"TiffRgba16Associated", "t.tif", rgbTiff(tiffLayout(2, 16, 4, 1), {128, 128, 128, 128}),
       rgbExpected(HALF_WHITE)},
      {"TiffRgba16UnassociatedPlanes", "t.tif",
       rgbTiff(planarTiled(tiffLayout(2, 16, 4, 2), true, false), HALF_WHITE), rgbExpected(HALF_WHITE)},
      {"TiffRgbaTiledPlanesDeflate", "t.tif",
       rgbTiff(planarTiled(tiffLayout(2, 8, 4, 2, 8), true, true), HALF_WHITE), rgbExpected(HALF_WHITE)},
      {"TiffGrey", "t.tif", tiffBytes(tiffLayout(1, 8, 1), WIDTH, HEIGHT, tiffSamples(greyExpected(GREY), "l", 8)),
       greyExpected(GREY)},
      {"TiffGrey16Lzw", "t.tif",
       tiffBytes(tiffLayout(1, 16, 1, 0, 5), WIDTH, HEIGHT, tiffSamples(greyExpected(GREY), "l", 16)),
       greyExpected(GREY)},
      {"TiffGreyWhiteIsZero", "t.tif",
       tiffBytes(tiffLayout(0, 8, 1), WIDTH, HEIGHT, tiffSamples(greyExpected(GREY), "w", 8)),
       greyExpected(GREY)},
      {"TiffGreyAlpha16", "t.tif",
       tiffBytes(tiffLayout(1, 16, 2, 2), WIDTH, HEIGHT, tiffSamples(greyExpected(HALF_WHITE), "la", 16)),
       greyExpected(HALF_WHITE)},
      {"TiffGreyAlphaPlanes", "t.tif",
       tiffBytes(planarTiled(tiffLayout(1, 8, 2, 2), true, false), WIDTH, HEIGHT,
                 tiffSamples(greyExpected(HALF_WHITE), "la", 8)),
       greyExpected(HALF_WHITE)},
      {"TiffMono", "t.tif", monoTiff(), {W, K, W, K, W, K}},
      // CCITT fax (white as 0, as scanners write it): Modified Huffman, Group 3 and Group 4.
      {"TiffFaxModifiedHuffman", "t.tif",
       tiffBytes(tiffLayout(0, 1, 1, 0, 2), WIDTH, HEIGHT, std::string("\0\1\0\1\0\1", 6)),
       {W, K, W, K, W, K}},
      {"TiffFaxGroup3", "t.tif",
       tiffBytes(tiffLayout(0, 1, 1, 0, 3), WIDTH, HEIGHT, std::string("\0\1\0\1\0\1", 6)),
       {W, K, W, K, W, K}},
      {"TiffFaxGroup4", "t.tif",
       tiffBytes(tiffLayout(0, 1, 1, 0, 4), WIDTH, HEIGHT, std::string("\0\1\0\1\0\1", 6)),
       {W, K, W, K, W, K}},
      // 32-bit integers as stored; floats as linear light.
      {"TiffRgb32", "t.tif",
       tiffBytes(tiffLayout(2, 32, 3), WIDTH, HEIGHT, tiffWideSamples(rgbExpected(GREY), "rgb", 32, false)),
       rgbExpected(GREY)},
      {"TiffRgbaFloat", "t.tif",
       tiffBytes(floatLayout(2, 32, 4, 2), WIDTH, HEIGHT,
                 tiffWideSamples(rgbExpected(HALF_WHITE), "rgba", 32, true)),
       rgbExpected(HALF_WHITE)},
      {"TiffGreyDouble", "t.tif",
       tiffBytes(floatLayout(1, 64, 1), WIDTH, HEIGHT, tiffWideSamples(greyExpected(GREY), "l", 64, true)),
       greyExpected(GREY)},
      {"TiffGreyHalfPlanes", "t.tif",
       tiffBytes(planarTiled(floatLayout(1, 16, 2, 2), true, false), WIDTH, HEIGHT,
                 tiffWideSamples(greyExpected(HALF_WHITE), "la", 16, true)),
       greyExpected(HALF_WHITE)},
      {"TiffPalette8", "t.tif", paletteTiff(8), rgbExpected(GREY)},
      {"TiffPalette4", "t.tif", paletteTiff(4), rgbExpected(GREY)},
      {"TiffCmyk", "t.tif",
       tiffBytes(tiffLayout(5, 8, 4, 0, 5), WIDTH, HEIGHT, tiffSamples(rgbExpected(GREY), "cmyk", 8)),
       rgbExpected(GREY)},
      // Extra samples: only those ExtraSamples marks as alpha are alpha,
      // wherever they stand; one of unspecified meaning is left alone.
      {"TiffCmykAlpha", "t.tif", extraSamplesTiff(tiffLayout(5, 8, 5), "cmyka", {2}, HALF_WHITE),
       rgbExpected(HALF_WHITE)},
      {"TiffCmykAlpha16Planes", "t.tif",
       extraSamplesTiff(planarTiled(tiffLayout(5, 16, 5, 0, 5), true, false), "cmyka", {2}, HALF_WHITE),
       rgbExpected(HALF_WHITE)},
      {"TiffRgbUnspecifiedExtraSample", "t.tif",
       extraSamplesTiff(tiffLayout(2, 8, 4), "rgba", {0}, {200, 100, 40, 64}),
       rgbExpected({200, 100, 40, 255})},
      // A sample past the colour and no ExtraSamples: the first such is
      // alpha, stored unassociated, as the files that do this mean it.
      {"TiffRgbFourSamplesUntagged", "t.tif",
       extraSamplesTiff(tiffLayout(2, 8, 4), "rgba", {}, {200, 100, 40, 64}),
       rgbExpected({200, 100, 40, 64})},
      {"TiffRgbFourSamplesUntaggedBigEndian", "t.tif",
       extraSamplesTiff(bigEndian(tiffLayout(2, 16, 4, 0, 8)), "rgba", {}, {200, 100, 40, 64}),
       rgbExpected({200, 100, 40, 64})},
      {"TiffRgbFiveSamplesUntagged", "t.tif",
       extraSamplesTiff(tiffLayout(2, 8, 5), "rgbaz", {}, {200, 100, 40, 64}),
       rgbExpected({200, 100, 40, 64})},
      {"TiffGreyTwoSamplesUntagged", "t.tif",
       tiffBytes(tiffLayout(1, 8, 2), WIDTH, HEIGHT, tiffSamples(greyExpected(HALF_WHITE), "la", 8)),
       greyExpected(HALF_WHITE)},
      {"TiffRgbaHalfUntagged", "t.tif",
       tiffBytes(floatLayout(2, 16, 4), WIDTH, HEIGHT,
                 tiffWideSamples(rgbExpected(HALF_WHITE), "rgba", 16, true)),
       rgbExpected(HALF_WHITE)},
      {"TiffRgbUnspecifiedThenAlpha", "t.tif",
       extraSamplesTiff(tiffLayout(2, 8, 5), "rgbza", {0, 2}, {200, 100, 40, 64}),
       rgbExpected({200, 100, 40, 64})},
      {"TiffRgbUnspecifiedThenAlphaTiled", "t.tif",
       extraSamplesTiff(planarTiled(tiffLayout(2, 16, 5, 0, 8), false, true), "rgbza", {0, 2},
                        {200, 100, 40, 64}),
       rgbExpected({200, 100, 40, 64})},
      // Premultiplied colour under alpha 0 is none, whatever the file stores.
      {"TiffRgbaAssociatedClear", "t.tif",
       extraSamplesTiff(tiffLayout(2, 8, 4), "rgba", {1}, {90, 60, 30, 0}), rgbExpected({0, 0, 0, 0})},
      {"TiffGreyWhiteIsZeroAlpha", "t.tif",
       tiffBytes(tiffLayout(0, 8, 2, 2), WIDTH, HEIGHT, tiffSamples(greyExpected(HALF_WHITE), "wa", 8)),
       greyExpected(HALF_WHITE)},
      // The fixture shows W K R over G B S (S the grey sixth); each file
      // stores it as its orientation says, by hand.
      {"TiffTopRight", "t.tif", orientedTiff(2, 3, {R, K, W, GREY, B, G}), rgbExpected(GREY)},
      {"TiffBottomRight", "t.tif", orientedTiff(3, 3, {GREY, B, G, R, K, W}), rgbExpected(GREY)},
      {"TiffBottomLeft", "t.tif", orientedTiff(4, 3, {G, B, GREY, W, K, R}), rgbExpected(GREY)},
      {"TiffLeftTop", "t.tif", orientedTiff(5, 2, {W, G, K, B, R, GREY}), rgbExpected(GREY)},
      {"TiffRightTop", "t.tif", orientedTiff(6, 2, {R, GREY, K, B, W, G}), rgbExpected(GREY)},
      {"TiffRightBottom", "t.tif", orientedTiff(7, 2, {GREY, R, B, K, G, W}), rgbExpected(GREY)},
      {"TiffLeftBottom", "t.tif", orientedTiff(8, 2, {G, W, B, K, GREY, R}), rgbExpected(GREY)},
      // Only the first page is read: a next-page link back to it is never followed.
      {"TiffLinkedToItself", "t.tif", selfLinkedTiff(), rgbExpected(GREY)},

      // PSD: the merged image, grey and RGB, 8 and 16 bits, raw and PackBits,
      // an alpha channel, a merged transparency blended with white, and a
      // spot channel past them.
      {"PsdRgb", "t.psd", psdFile(3, 8, planesOf(rgbExpected(GREY), "rgb"), false), rgbExpected(GREY)},
      {"PsdRgbPackBits", "t.psd", psdFile(3, 8, planesOf(rgbExpected(GREY), "rgb"), true), rgbExpected(GREY)},
      {"PsdRgba16PackBits", "t.psd", psdFile(3, 16, planesOf(rgbExpected(HALF_WHITE), "rgba"), true),
       rgbExpected(HALF_WHITE)},
      // Half-transparent red stored blended with white: (255, 127, 127).
      {"PsdMergedTransparency", "t.psd",
       psdFile(3, 8, planesOf(rgbExpected({255, 127, 127, 128}), "rgba"), false, -1),
       rgbExpected({255, 0, 0, 128})},
      // Marked so, but darker than a blend with white can be: stored unblended.
      {"PsdMergedTransparencyUnblended", "t.psd",
       psdFile(3, 8, planesOf(rgbExpected({100, 20, 20, 128}), "rgba"), false, -1),
       rgbExpected({100, 20, 20, 128})},
      // With layers counted as usual, the fourth channel is an alpha
      // channel, a saved selection: the merged image is opaque.
      {"PsdAlphaChannel", "t.psd",
       psdFile(3, 8, planesOf(rgbExpected({255, 127, 127, 128}), "rgba"), true, 1),
       rgbExpected({255, 127, 127, 255})},
      {"PsdGreyAlphaChannels", "t.psd",
       psdFile(1, 8, planesOf(greyExpected(HALF_WHITE), "raa"), false, 69), greyExpected(W)},
      {"PsdRgbaAndASpotChannel", "t.psd", psdFile(3, 8, planesOf(rgbExpected(HALF_WHITE), "rgbas"), true),
       rgbExpected(HALF_WHITE)},
      // 33025 of 65535 is 128.5003 of 255: rounded, not cut off.
      {"PsdGrey16Rounded", "t.psd", psdFile(1, 16, planesOf(greyExpected({33025, 0, 0, 255}), "r"), false),
       greyExpected({129, 129, 129, 255})},
      // Marked so, and a little darker than a blend with white can be (110 + 128 < 255): unblended.
      {"PsdMergedTransparencyJustUnblended", "t.psd",
       psdFile(3, 8, planesOf(rgbExpected({255, 110, 110, 128}), "rgba"), false, -1),
       rgbExpected({255, 110, 110, 128})},
      // Darker than a blend with white by 3, past the rounding of 2: unblended.
      {"PsdMergedTransparencyUnblendedByThree", "t.psd",
       psdFile(3, 8, planesOf(rgbExpected({255, 124, 124, 128}), "rgba"), false, -1),
       rgbExpected({255, 124, 124, 128})},
      {"PsdGrey", "t.psd", psdFile(1, 8, planesOf(greyExpected(GREY), "r"), false), greyExpected(GREY)},
      {"PsdCmyk", "t.psd", psdFile(4, 8, PSD_INKS, true), rgbExpected(GREY)},
      {"PsdCmykAlpha16", "t.psd",
       [] {
         auto planes = PSD_INKS;
         planes.push_back({255, 255, 255, 255, 255, 128});
         return psdFile(4, 16, planes, false);
       }(),
       rgbExpected({128, 128, 128, 128})},
      {"PsdIndexed", "t.psd", psdFile(2, 8, {{0, 1, 2, 3, 4, 5}}, true, 0, psdPalette()),
       rgbExpected(GREY)},
      // Indexed files are of 8 bits, with a palette of 256 entries.
      {"PsdIndexed16", "t.psd", psdFile(2, 16, {{0, 1, 2, 3, 4, 5}}, false, 0, psdPalette()), {}},
      {"PsdIndexedPaletteShort", "t.psd",
       psdFile(2, 8, {{0, 1, 2, 3, 4, 5}}, false, 0, psdPalette().substr(0, 767)), {}},
      {"PsdGreyAlpha16PackBits", "t.psd", psdFile(1, 16, planesOf(greyExpected(HALF_WHITE), "ra"), true),
       greyExpected(HALF_WHITE)},

      // GIF: the screen's table or the frame's own, a transparent index, and
      // a frame inside the screen (the rest in the background colour, here
      // index 0).
      {"GifGlobalTable", "t.gif", gifFile(WIDTH, HEIGHT, gifTable(), 0, wholeFrame()), rgbExpected(GREY)},
      {"GifLocalTable", "t.gif",
       [] { GifFrame f = wholeFrame(); f.localTable = gifTable(); return gifFile(WIDTH, HEIGHT, {}, 0, f); }(),
       rgbExpected(GREY)},
      {"GifTransparentIndex", "t.gif",
       [] { GifFrame f = wholeFrame(); f.transparent = 5; return gifFile(WIDTH, HEIGHT, gifTable(), 0, f); }(),
       rgbExpected({0, 0, 0, 0})},
      // The index is transparent only where the control block's flag says so.
      {"GifTransparentIndexFlagClear", "t.gif",
       [] {
         GifFrame f = wholeFrame();
         f.transparent = 5;
         std::string bytes = gifFile(WIDTH, HEIGHT, gifTable(), 0, f);
         bytes[13 + 24 + 3] = 0;  // the packed byte after the screen, its table and the block's head
         return bytes;
       }(),
       rgbExpected(GREY)},
      // A background index past the screen's table of eight leaves the screen transparent.
      {"GifBackgroundPastTheTable", "t.gif", gifFile(WIDTH, HEIGHT, gifTable(), 8, innerFrame()),
       {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, B, GREY}},
      {"GifFrameInsideTheScreen", "t.gif", gifFile(WIDTH, HEIGHT, gifTable(), 0, innerFrame()),
       {W, W, W, W, B, GREY}},

      // TGA: true colour at every depth and both origins, grey, mapped, RLE,
      // and maps that true colour and grey carry without using them.
      {"Tga24LowerLeft", "t.tga", trueColourTga(24, false, GREY), rgbExpected(GREY)},
      {"Tga24TopLeft", "t.tga", trueColourTga(24, true, GREY), rgbExpected(GREY)},
      {"Tga32", "t.tga", trueColourTga(32, false, HALF_WHITE), rgbExpected(HALF_WHITE)},
      {"Tga32TopLeft", "t.tga", trueColourTga(32, true, HALF_WHITE), rgbExpected(HALF_WHITE)},
      // 5 bits: the grey 128 is stored as 16 of 31.
      {"Tga16", "t.tga", trueColourTga(16, false, {255, 255, 255, 0}),
       rgbExpected({255, 255, 255, 0})},
      {"Tga15", "t.tga", trueColourTga(15, false, GREY), rgbExpected({132, 132, 132, 255})},
      {"Tga16TopLeft", "t.tga", trueColourTga(16, true, {255, 255, 255, 0}),
       rgbExpected({255, 255, 255, 0})},
      {"Tga16RightToLeft", "t.tga", trueColourTga(16, false, {255, 255, 255, 0}, 0, false, true),
       rgbExpected({255, 255, 255, 0})},
      {"Tga16TopRightRle", "t.tga", trueColourTga(16, true, GREY, 0, true, true),
       rgbExpected({132, 132, 132, 255})},
      {"Tga16AlphaBitNowhereSet", "t.tga", tga16WithoutAlphaBits(), rgbExpected({132, 132, 132, 255})},
      {"Tga24RightToLeft", "t.tga", trueColourTga(24, false, GREY, 0, false, true), rgbExpected(GREY)},
      {"Tga32TopRight", "t.tga", trueColourTga(32, true, HALF_WHITE, 0, false, true),
       rgbExpected(HALF_WHITE)},
      {"TgaGreyAlpha", "t.tga", greyAlphaTga(false, false), GREY_ALPHA_TGA},
      {"TgaGreyAlphaTopLeftRle", "t.tga", greyAlphaTga(true, true), GREY_ALPHA_TGA},
      {"Tga24Rle", "t.tga", trueColourTga(24, false, GREY, 0, true), rgbExpected(GREY)},
      {"Tga24WithAMap", "t.tga", trueColourTga(24, false, GREY, 3), rgbExpected(GREY)},
      {"Tga24RleWithAMap", "t.tga", trueColourTga(24, false, GREY, 3, true), rgbExpected(GREY)},
      {"TgaGrey", "t.tga", greyTga(false), GREY_TGA},
      {"TgaGreyTopLeft", "t.tga", greyTga(true), GREY_TGA},
      {"TgaGreyRle", "t.tga", greyTga(false, 0, true), GREY_TGA},
      {"TgaGreyWithAMap", "t.tga", greyTga(false, 2), GREY_TGA},
      {"TgaMapOf24", "t.tga", mappedTga(24, false, GREY), rgbExpected(GREY)},
      {"TgaMapOf32", "t.tga", mappedTga(32, false, HALF_WHITE), rgbExpected(HALF_WHITE)},
      {"TgaMapOf15", "t.tga", mappedTga(15, false, GREY), rgbExpected({132, 132, 132, 255})},
      {"TgaMapOf24Rle", "t.tga", mappedTga(24, true, GREY), rgbExpected(GREY)},

      // BMP: every bit depth, bit fields, RLE, the header versions, top-down rows.
      {"Bmp24", "t.bmp", bmpFile(WIDTH, HEIGHT, 40, 24, 0, false, {}, {}, bmpRows(rgbExpected(GREY), false, 24, bgr)),
       rgbExpected(GREY)},
      {"Bmp24TopDown", "t.bmp", bmpFile(WIDTH, HEIGHT, 40, 24, 0, true, {}, {}, bmpRows(rgbExpected(GREY), true, 24, bgr)),
       rgbExpected(GREY)},
      // The fourth byte of a plain 32-bit BMP is unused: every texel opaque.
      {"Bmp32", "t.bmp", bmpFile(WIDTH, HEIGHT, 40, 32, 0, false, {}, {}, bmpRows(rgbExpected(GREY), false, 32, bgr)),
       rgbExpected(GREY)},
      {"Bmp16", "t.bmp", bmpFile(WIDTH, HEIGHT, 40, 16, 0, false, {}, {}, bmpRows(rgbExpected(GREY), false, 16, x1r5g5b5)),
       rgbExpected({132, 132, 132, 255})},
      {"Bmp16TopDown", "t.bmp", bmpFile(WIDTH, HEIGHT, 40, 16, 0, true, {}, {}, bmpRows(rgbExpected(GREY), true, 16, x1r5g5b5)),
       rgbExpected({132, 132, 132, 255})},
      {"Bmp16Bitfields565TopDown", "t.bmp",
       bmpFile(WIDTH, HEIGHT, 40, 16, 3, true, {}, {0xF800, 0x7E0, 0x1F, 0}, bmpRows(rgbExpected(GREY), true, 16, r5g6b5)),
       rgbExpected({132, 130, 132, 255})},
      {"Bmp32BitfieldsV5TopDown", "t.bmp",
       bmpFile(WIDTH, HEIGHT, 124, 32, 3, true, {}, {R8, G8, B8, A8}, bmpRows(rgbExpected(HALF_WHITE), true, 32, bgra)),
       rgbExpected(HALF_WHITE)},
      {"Bmp16Bitfields565", "t.bmp",
       bmpFile(WIDTH, HEIGHT, 40, 16, 3, false, {}, {0xF800, 0x7E0, 0x1F, 0}, bmpRows(rgbExpected(GREY), false, 16, r5g6b5)),
       rgbExpected({132, 130, 132, 255})},
      {"Bmp32BitfieldsV4", "t.bmp",
       bmpFile(WIDTH, HEIGHT, 108, 32, 3, false, {}, {R8, G8, B8, A8}, bmpRows(rgbExpected(HALF_WHITE), false, 32, bgra)),
       rgbExpected(HALF_WHITE)},
      {"Bmp32BitfieldsV5", "t.bmp",
       bmpFile(WIDTH, HEIGHT, 124, 32, 3, false, {}, {R8, G8, B8, A8}, bmpRows(rgbExpected(HALF_WHITE), false, 32, bgra)),
       rgbExpected(HALF_WHITE)},
      {"Bmp24V5", "t.bmp", bmpFile(WIDTH, HEIGHT, 124, 24, 0, false, {}, {}, bmpRows(rgbExpected(GREY), false, 24, bgr)),
       rgbExpected(GREY)},
      {"Bmp8", "t.bmp", bmpFile(WIDTH, HEIGHT, 40, 8, 0, false, PALETTE, {}, paletteRows(8, false)), rgbExpected(GREY)},
      {"Bmp8Rle", "t.bmp", bmpFile(WIDTH, HEIGHT, 40, 8, 1, false, PALETTE, {}, paletteRows(8, true)), rgbExpected(GREY)},
      {"Bmp4", "t.bmp", bmpFile(WIDTH, HEIGHT, 40, 4, 0, false, PALETTE, {}, paletteRows(4, false)), rgbExpected(GREY)},
      {"Bmp4Rle", "t.bmp", bmpFile(WIDTH, HEIGHT, 40, 4, 2, false, palette16(), {}, paletteRows(4, true)), rgbExpected(GREY)},
      {"Bmp8RlePadded", "t.bmp", bmpFile(WIDTH, HEIGHT, 40, 8, 1, false, PALETTE, {}, paletteRows(8, true, true)),
       rgbExpected(GREY)},
      // DevIL misplaces RLE4 runs past the width: refused.
      {"Bmp4RlePadded", "t.bmp", bmpFile(WIDTH, HEIGHT, 40, 4, 2, false, palette16(), {}, paletteRows(4, true, true)), {}},
      {"Bmp1", "t.bmp", monoBmp(), {W, K, W, K, W, K}},
      // OS/2's 12-byte header: palettes of 3-byte entries, as many as fit
      // before the data.
      {"Bmp24Os2", "t.bmp", bmpFile(WIDTH, HEIGHT, 12, 24, 0, false, {}, {}, bmpRows(rgbExpected(GREY), false, 24, bgr)),
       rgbExpected(GREY)},
      {"Bmp8Os2", "t.bmp", bmpFile(WIDTH, HEIGHT, 12, 8, 0, false, PALETTE, {}, paletteRows(8, false)), rgbExpected(GREY)},
      {"Bmp4Os2", "t.bmp", bmpFile(WIDTH, HEIGHT, 12, 4, 0, false, palette16(), {}, paletteRows(4, false)), rgbExpected(GREY)},
      {"Bmp1Os2", "t.bmp", monoBmp(12), {W, K, W, K, W, K}},


      // PCX: a palette, RGB and RGBA planes, monochrome.
      {"Pcx8", "t.pcx", palettedPcx(), rgbExpected(GREY)},
      {"Pcx24", "t.pcx", rgbPcx(3), rgbExpected({255, 255, 255, 255})},
      {"Pcx32", "t.pcx", rgbPcx(4), rgbExpected(HALF_WHITE)},
      {"Pcx1", "t.pcx", monoPcx(), {W, K, W, K, W, K}},
      {"Pcx8OddLines", "t.pcx", palettedPcx(3), rgbExpected(GREY)},
      {"Pcx24OddLines", "t.pcx", rgbPcx(3, 3), rgbExpected({255, 255, 255, 255})},
      {"Pcx32OddLines", "t.pcx", rgbPcx(4, 3), rgbExpected(HALF_WHITE)},
      {"Pcx1OddLines", "t.pcx", monoPcx("", 1), {W, K, W, K, W, K}},
      {"Pcx1WithAHeaderPalette", "t.pcx", monoPcx(std::string("\xFF\0\0\0\0\xFF", 6) + std::string(42, '\0')),
       {W, K, W, K, W, K}},

      // Netpbm, raw and ASCII, and PAM; SGI verbatim and run-length.
      {"PnmRawPpm", "t.ppm", rawPnm("P6\n3 2\n255\n", 3), rgbExpected(GREY)},
      {"PnmAsciiPpm", "t.ppm", asciiPpm(), rgbExpected(GREY)},
      {"PnmPamRgbAlpha", "t.pam",
       rawPnm("P7\nWIDTH 3\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", 4),
       rgbExpected(HALF_WHITE)},
      {"SgiVerbatimRgb", "t.rgb", sgiFile(false, 3), rgbExpected(GREY)},
      {"SgiRleRgba", "t.rgba", sgiFile(true, 4), rgbExpected(HALF_WHITE)},
      {"HdrFlat", "t.hdr", hdrFixture(), rgbExpected(GREY)},
      {"Ico24WithItsMask", "t.ico", icoFixture(), rgbExpected({128, 128, 128, 0})},
      // Light, premultiplied by alpha: the sixth half white at half alpha.
      {"ExrHalfZip", "t.exr",
       exrBytes(WIDTH, HEIGHT, "RGBA",
                {1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f},
                true, 3),
       rgbExpected(HALF_WHITE)},
      {"WebpLossless", "t.webp",
       [] {
         std::vector<unsigned char> rgba;
         for (const Rgba& t : rgbExpected(HALF_WHITE)) {
           rgba.insert(rgba.end(), {static_cast<unsigned char>(t.r), static_cast<unsigned char>(t.g),
                                    static_cast<unsigned char>(t.b), static_cast<unsigned char>(t.a)});
         }
         return losslessWebp(WIDTH, HEIGHT, rgba);
       }(),
       rgbExpected(HALF_WHITE)},

      // Layouts that DevIL cannot read right, refused by the check.
      {"Pcx4Planes", "t.pcx", sixteenColourPcx(), rgbExpected(GREY)},
  };
}

class AcceptedImageTest : public ::testing::TestWithParam<Layout> {};

TEST_P(AcceptedImageTest, LoadsAsExactlyItsTexelsOrIsRefused) {
  const Layout& layout = GetParam();
  const auto* bytes = reinterpret_cast<const unsigned char*>(layout.bytes.data());
  CheckedImage checked;
  const bool accepted = checkImage(imageTypeOf(layout.fileName, bytes, layout.bytes.size()), bytes,
                                   layout.bytes.size(), checked);
  if (layout.expected.empty()) {
    EXPECT_FALSE(accepted) << layout.name << " passes the check";
    return;
  }
  ASSERT_TRUE(accepted) << layout.name << " is refused by its check";
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  LoadedImage loaded;
  RgbaImage top;
  const bool ok = loadCheckedBytes(layout.fileName, bytes, layout.bytes.size(), image, loaded);
  if (ok) readRows(loaded.faces[0], 0, loaded.faces[0].height, top);
  ilDeleteImage(image);
  ASSERT_TRUE(ok) << layout.name << " does not load";
  ASSERT_EQ(loaded.faces.size(), 1u) << layout.name;
  ASSERT_EQ(top.width, WIDTH) << layout.name;
  ASSERT_EQ(top.height, HEIGHT) << layout.name;
  for (std::size_t i = 0; i < layout.expected.size(); ++i) {
    const Rgba& want = layout.expected[i];
    const unsigned char* got = &top.texels[i * 4];
    EXPECT_EQ((std::vector<unsigned>{got[0], got[1], got[2], got[3]}),
              (std::vector<unsigned>{want.r, want.g, want.b, want.a}))
        << layout.name << ", texel " << i % WIDTH << "," << i / WIDTH;
  }
}

// With VSC2DDS_WRITE_SEEDS set to a folder, writes every accepted layout
// there as a seed of the image fuzzer (fuzz/image-corpus/): its first byte
// picks the name that the fixture needs, mipmaps and a format.
TEST(AcceptedImageSeeds, WrittenWhereAsked) {
  const char* folder = std::getenv("VSC2DDS_WRITE_SEEDS");
  if (folder == nullptr) GTEST_SKIP() << "VSC2DDS_WRITE_SEEDS names no folder";
  unsigned index = 0;
  for (const Layout& layout : layouts()) {
    if (layout.expected.empty()) continue;
    const unsigned name = layout.fileName == "t.tga"   ? 1
                          : layout.fileName == "t.pcx" ? 2
                          : layout.fileName == "t.ico" ? 0x20
                                                       : 0;
    const char first = static_cast<char>(name | 4 | (index++ % 3) << 3);
    writeFileBytes(std::string(folder) + "/layout-" + layout.name, first + layout.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, AcceptedImageTest, ::testing::ValuesIn(layouts()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
