// Test helper: BMP files of every header, depth and compression the tool reads, written by hand.
#include "bmp_writer.h"

#include "byte_writer.h"

// Assembles a BMP in memory: info header first, then file header, masks, palette and texels. The
// info header is built apart, so its offsets count from its own start. File size and texel offset
// are filled in once the parts before them are known. Data is stored as given, without padding or
// checks.
std::string bmpFile(unsigned width, unsigned height, unsigned infoSize, unsigned bits,
                    unsigned compression, bool topDown, const std::vector<std::uint32_t>& palette,
                    const TexelMasks& masks, const std::string& data) {
  std::string info;
  putLittleEndian(info, 0, infoSize, 4);
  if (infoSize == 12) {
    putLittleEndian(info, 4, width, 2);
    putLittleEndian(info, 6, height, 2);
    putLittleEndian(info, 8, 1, 2);
    putLittleEndian(info, 10, bits, 2);
  } else {
    putLittleEndian(info, 4, width, 4);
    // A negative height marks rows from the top: 2 becomes 0xFFFFFFFE.
    putLittleEndian(info, 8, topDown ? std::uint32_t(-std::int32_t(height)) : height, 4);
    putLittleEndian(info, 12, 1, 2);
    putLittleEndian(info, 14, bits, 2);
    putLittleEndian(info, 16, compression, 4);
    putLittleEndian(info, 20, data.size(), 4);
    putLittleEndian(info, 32, palette.size(), 4);
    // Writing the last byte grows the header to its full size, with zeros in between.
    putLittleEndian(info, infoSize - 1, 0, 1);
    // V4 and V5 hold the masks in the header; a 40-byte header is followed by them.
    if (infoSize >= 52) {
      putLittleEndian(info, 40, masks.red, 4);
      putLittleEndian(info, 44, masks.green, 4);
      putLittleEndian(info, 48, masks.blue, 4);
      if (infoSize >= 56) putLittleEndian(info, 52, masks.alpha, 4);
    }
  }
  std::string bytes = "BM";
  putLittleEndian(bytes, 2, 0, 12);
  bytes += info;
  if (infoSize == 40 && compression == 3) {
    appendLittleEndian(bytes, masks.red, 4);
    appendLittleEndian(bytes, masks.green, 4);
    appendLittleEndian(bytes, masks.blue, 4);
  }
  for (std::uint32_t entry : palette) appendLittleEndian(bytes, entry, infoSize == 12 ? 3 : 4);
  // Must come before the data is added: the size so far is the texel offset, 14 + 40 = 54 without
  // masks or palette.
  putLittleEndian(bytes, 10, bytes.size(), 4);
  bytes += data;
  putLittleEndian(bytes, 2, bytes.size(), 4);
  return bytes;
}
