// The JPEG check: every marker segment within the file, one sound frame header, a scan, and the end-of-image marker.
#include "check/byte_view.h"
#include "check/image_check.h"

namespace {

// A JPEG holds at least a few bits for every 8x8 block of every component;
// far fewer texels per byte than this bound allows.
const std::uint64_t MAX_TEXELS_PER_BYTE = 1024;
const std::uint64_t TEXEL_SLACK = 1 << 20;

bool isFrameMarker(std::uint32_t marker) {
  // SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isRestartMarker(std::uint32_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Checks a frame header segment whose length field is at `at`.
bool frameIsSound(const ByteView& view, std::size_t at, std::uint32_t length, std::size_t fileSize) {
  std::uint32_t precision = 0, height = 0, width = 0, components = 0;
  if (length < 8 || !view.u8(at + 2, precision) || !view.be16(at + 3, height) ||
      !view.be16(at + 5, width) || !view.u8(at + 7, components)) {
    return false;
  }
  // Height 0 defers the height to a later marker, which DevIL's decoder
  // would have to find after allocating; 8-bit samples are all it decodes.
  // Grey and YCbCr alone: DevIL hands CMYK's four samples on as RGBA and
  // two-component files on as texels no layout describes.
  if (precision != 8 || height == 0 || width == 0 || height > MAX_TEXTURE_SIDE ||
      width > MAX_TEXTURE_SIDE || (components != 1 && components != 3) ||
      length != 8 + 3 * components) {
    return false;
  }
  for (std::uint32_t i = 0; i < components; ++i) {
    std::uint32_t sampling = 0;
    if (!view.u8(at + 9 + 3 * i, sampling)) return false;
    const std::uint32_t horizontal = sampling >> 4, vertical = sampling & 0xF;
    if (horizontal < 1 || horizontal > 4 || vertical < 1 || vertical > 4) return false;
  }
  return std::uint64_t(width) * height <= MAX_TEXELS_PER_BYTE * fileSize + TEXEL_SLACK;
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

bool jpegIsWellFormed(const unsigned char* bytes, std::size_t size) {
  const ByteView view{bytes, size};
  if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
  bool frame = false, scan = false;
  std::size_t at = 2;
  for (;;) {
    if (!view.has(at, 2) || bytes[at] != 0xFF) return false;
    while (view.has(at + 1, 1) && bytes[at + 1] == 0xFF) ++at;  // fill bytes
    std::uint32_t marker = 0;
    if (!view.u8(at + 1, marker)) return false;
    at += 2;
    if (marker == 0xD9) return frame && scan;  // EOI
    if (marker == 0xD8 || marker == 0x00 || isRestartMarker(marker)) return false;
    if (marker == 0x01) continue;  // TEM stands alone
    std::uint32_t length = 0;
    if (!view.be16(at, length) || length < 2 || !view.has(at, length)) return false;
    if (isFrameMarker(marker)) {
      if (frame || !frameIsSound(view, at, length, size)) return false;
      frame = true;
    }
    at += length;
    if (marker == 0xDA) {  // SOS: entropy-coded data up to the next marker
      if (!frame) return false;
      scan = true;
      at = skipScan(bytes, size, at);
    }
  }
}
