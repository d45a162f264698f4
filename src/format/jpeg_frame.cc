// The frame header of a JPEG file: its size and the sampling of each component; the JPEG check: every marker segment within the file, one sound frame header, scans that hold a code for every block, and the end-of-image marker.
#include "format/jpeg_frame.h"

#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/texture_side.h"

namespace {

const std::uint64_t BLOCK_SIDE = 8;

bool isFrameMarker(std::uint32_t marker) {
  // SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isRestartMarker(std::uint32_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Reads a frame header segment whose length field is at `at`.
bool readFrame(const ByteView& view, std::size_t at, std::uint32_t length, JpegFrame& frame) {
  std::uint32_t precision = 0;
  if (length < 8 || !view.u8(at + 2, precision) || !view.be16(at + 3, frame.height) ||
      !view.be16(at + 5, frame.width) || !view.u8(at + 7, frame.components)) {
    return false;
  }
  // Height 0 defers the height to a later marker, which DevIL's decoder
  // would have to find after allocating; 8-bit samples are all it decodes.
  // Grey, YCbCr, and CMYK or YCCK (which the tool decodes itself: DevIL
  // hands their four samples on as RGBA); two-component files would reach
  // DevIL as texels no layout describes.
  if (precision != 8 || !sidesFit(frame.width, frame.height) ||
      (frame.components != 1 && frame.components != 3 && frame.components != 4) || length != 8 + 3 * frame.components) {
    return false;
  }
  for (std::uint32_t i = 0; i < frame.components; ++i) {
    std::uint32_t sampling = 0;
    if (!view.u8(at + 8 + 3 * i, frame.id[i]) || !view.u8(at + 9 + 3 * i, sampling)) return false;
    frame.horizontal[i] = sampling >> 4;
    frame.vertical[i] = sampling & 0xF;
    if (frame.horizontal[i] < 1 || frame.horizontal[i] > 4 || frame.vertical[i] < 1 ||
        frame.vertical[i] > 4) {
      return false;
    }
    if (frame.horizontal[i] > frame.maxHorizontal) frame.maxHorizontal = frame.horizontal[i];
    if (frame.vertical[i] > frame.maxVertical) frame.maxVertical = frame.vertical[i];
  }
  return true;
}

std::uint64_t ceilDivide(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// The 8x8 blocks of component `i`, at its share of the frame's samples.
std::uint64_t blocksOf(const JpegFrame& frame, std::uint32_t i) {
  const std::uint64_t width = ceilDivide(std::uint64_t(frame.width) * frame.horizontal[i],
                                         frame.maxHorizontal);
  const std::uint64_t height = ceilDivide(std::uint64_t(frame.height) * frame.vertical[i],
                                          frame.maxVertical);
  return ceilDivide(width, BLOCK_SIDE) * ceilDivide(height, BLOCK_SIDE);
}

// Reads a scan header segment whose length field is at `at` and puts into
// `blocks` the blocks that must each have a code of at least one bit in
// its entropy-coded data: every block of its components where it codes the
// DC coefficients (a first or refining DC pass, or a sequential scan), none
// where it codes AC bands alone, which a run of end-of-band codes covers.
bool readScan(const ByteView& view, std::size_t at, std::uint32_t length, const JpegFrame& frame,
              std::uint64_t& blocks) {
  std::uint32_t count = 0, spectralStart = 0;
  if (!view.u8(at + 2, count) || count < 1 || count > frame.components ||
      length != 6 + 2 * count || !view.u8(at + 3 + 2 * count, spectralStart)) {
    return false;
  }
  blocks = 0;
  for (std::uint32_t s = 0; s < count; ++s) {
    std::uint32_t selector = 0;
    if (!view.u8(at + 3 + 2 * s, selector)) return false;
    std::uint32_t i = 0;
    while (i < frame.components && frame.id[i] != selector) ++i;
    if (i == frame.components) return false;
    blocks += blocksOf(frame, i);
  }
  if (spectralStart != 0) blocks = 0;
  return true;
}

// Skips entropy-coded data from `at`: returns the offset of the next marker
// that is neither a stuffed zero nor a restart marker, or `size`.
std::size_t skipScan(const unsigned char* bytes, std::size_t size, std::size_t at) {
  while (at + 1 < size) {
    if (bytes[at] != 0xFF) {
      ++at;
      continue;
    }
    const unsigned char next = bytes[at + 1];
    if (next == 0x00 || isRestartMarker(next)) {
      at += 2;
    } else if (next == 0xFF) {
      ++at;  // fill byte
    } else {
      return at;
    }
  }
  return size;
}

}  // namespace

bool checkJpeg(const unsigned char* bytes, std::size_t size, JpegFrame& frame) {
  const ByteView view{bytes, size};
  frame = JpegFrame();
  if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
  bool framed = false, scanned = false;
  std::size_t at = 2;
  for (;;) {
    if (!view.has(at, 2) || bytes[at] != 0xFF) return false;
    while (view.has(at + 1, 1) && bytes[at + 1] == 0xFF) ++at;  // fill bytes
    std::uint32_t marker = 0;
    if (!view.u8(at + 1, marker)) return false;
    at += 2;
    if (marker == 0xD9) return framed && scanned;  // EOI
    if (marker == 0xD8 || marker == 0x00 || isRestartMarker(marker)) return false;
    if (marker == 0x01) continue;  // TEM stands alone
    std::uint32_t length = 0;
    if (!view.be16(at, length) || length < 2 || !view.has(at, length)) return false;
    if (isFrameMarker(marker)) {
      if (framed || !readFrame(view, at, length, frame)) return false;
      framed = true;
    }
    if (marker == 0xDA) {  // SOS: entropy-coded data up to the next marker
      std::uint64_t blocks = 0;
      if (!framed || !readScan(view, at, length, frame, blocks)) return false;
      const std::size_t dataAt = at + length;
      at = skipScan(bytes, size, dataAt);
      // A scan that ends before every block has its code would leave the
      // decoder to fill the rest, after allocating the whole frame for it:
      // comment segments or other data never count towards the texels.
      if (!declaredFits(blocks, at - dataAt, JPEG_MOST_BLOCKS_A_BYTE)) return false;
      scanned = true;
      continue;
    }
    at += length;
  }
}
