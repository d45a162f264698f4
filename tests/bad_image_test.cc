// A table of damaged images, each its own test: the load line, no file touched, and the sound image after it still converted.
#include <cstdint>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "byte_writer.h"
#include "dds_writer.h"
#include "decode/load_image.h"
#include "exr_writer.h"
#include "decode/image_formats.h"
#include "gif_writer.h"
#include "ico_writer.h"
#include "pcx_writer.h"
#include "run_tool.h"
#include "scratch.h"
#include "test_images.h"
#include "tiff_writer.h"
#include "webp_writer.h"

namespace {

struct BadImage {
  std::string name;
  std::string fileName;
  // Makes the damaged bytes from sound files of the same kind in `folder`.
  std::string (*damage)(const std::string& folder);
  // Refused by the decode, after the check has passed it (for damage only
  // decoding shows).
  bool decodeRefuses = false;
};

void PrintTo(const BadImage& image, std::ostream* os) { *os << image.name; }

// Where the fields the cases patch lie: DDS's are the format's own (dds::),
// as are BMP's data offset, TGA's and PCX's header sizes; these are the rest.
const std::size_t PNG_WIDTH_AT = 16, PNG_HEIGHT_AT = 20;  // in IHDR, after the signature
const std::size_t PNG_HEADER_CRC_AT = 29, PNG_SECOND_CHUNK_AT = 33;
const std::size_t BMP_HEIGHT_AT = BMP_INFO_AT + 8;
const std::size_t BMP_CORE_WIDTH_AT = BMP_INFO_AT + 4, BMP_CORE_PLANES_AT = BMP_INFO_AT + 8,
                  BMP_CORE_BITS_AT = BMP_INFO_AT + 10;  // of OS/2's header
const std::size_t TGA_IMAGE_TYPE_AT = 2, TGA_WIDTH_AT = 12, TGA_HEIGHT_AT = 14, TGA_BITS_AT = 16;
const std::size_t TGA_SECOND_PACKET_AT = TGA_HEADER_SIZE + 4;  // of tgaRle, after its run of four
const std::size_t PCX_X_MIN_AT = 4, PCX_X_MAX_AT = 8, PCX_PLANES_AT = 65;
const std::size_t PSD_VERSION_AT = 4, PSD_CHANNELS_AT = 12, PSD_WIDTH_AT = 18, PSD_MODE_AT = 24,
                  PSD_RESOURCES_AT = 30;  // big-endian, the last the image resources' length
const std::size_t GIF_SCREEN_WIDTH_AT = 6;
const std::size_t GIF_FRAME_AT = 13 + 12, GIF_FRAME_LEFT_AT = GIF_FRAME_AT + 1;  // of gif()
const std::size_t TIFF_DIRECTORY_AT = 4;
const std::size_t WEBP_LOSSLESS_SIDES_AT = 21;  // after "VP8L", its length and the signature byte

std::string soundFile(const std::string& folder, const std::string& name, int width, int height) {
  writeTestImage(folder + "/sound-" + name, width, height);
  return readFileBytes(folder + "/sound-" + name);
}


// A 2x1 SGI file of one run-length channel whose row lies at `offset`, `length` bytes.
std::string sgiRleRow(std::uint32_t offset, std::uint32_t length) {
  std::string b(512, '\0');
  putBigEndian(b, 0, 474, 2);
  b[2] = 1;  // run-length
  b[3] = 1;
  putBigEndian(b, 4, 2, 2);
  putBigEndian(b, 6, 2, 2);  // 2x1, one channel
  putBigEndian(b, 8, 1, 2);
  putBigEndian(b, 10, 1, 2);
  putBigEndian(b, b.size(), offset, 4);
  putBigEndian(b, b.size(), length, 4);
  return b;
}

// Where the offset of the first chunk of the OpenEXR file `b` lies: just
// before the chunk it points at.
std::size_t exrOffsetTableAt(const std::string& b) {
  for (std::size_t at = 0; at + 8 <= b.size(); ++at) {
    std::uint64_t offset = 0;
    for (int i = 7; i >= 0; --i) offset = offset << 8 | static_cast<unsigned char>(b[at + i]);
    if (offset == at + 8) return at;
  }
  return 0;
}

std::string png(const std::string& folder) { return soundFile(folder, "a.png", 40, 30); }
std::string chainDds(const std::string& folder) {
  std::vector<ImageLevel> chain;
  for (unsigned size = 16; size >= 1; size /= 2) chain.push_back(solidLevel(size, size, 9, 99, 199));
  (void)folder;
  return uncompressedDds({chain});
}
std::string cube(const std::string& folder) {
  (void)folder;
  return uncompressedDds(std::vector<std::vector<ImageLevel>>(6, {solidLevel(8, 8, 1, 2, 3)}));
}
std::string tgaRle(const std::string& folder) {
  // 4x2 true colour, RLE: a run of 4, then a raw packet of 4.
  (void)folder;
  std::string bytes(18, '\0');
  bytes[2] = 10;
  putLittleEndian(bytes, 12, 4, 2);
  putLittleEndian(bytes, 14, 2, 2);
  bytes[16] = 24;
  bytes += std::string("\x83\x10\x20\x30", 4);
  bytes += '\x03';
  bytes += std::string(12, '\x40');
  return bytes;
}
// A 16x16 BC5 normal map of one level: every block a flat normal.
std::string bc5(const std::string&) {
  std::string blocks;
  for (int b = 0; b < 16; ++b) blocks += std::string("\x80\x80\0\0\0\0\0\0\x80\x80\0\0\0\0\0\0", 16);
  return blockDds("ATI2", 16, 16, {{blocks}});
}
// The chain of dds() and the faces of cube() behind DX10 headers, B8G8R8A8.
std::string dx10(const std::string& folder) { return dx10Of(chainDds(folder), 87); }
std::string dx10Cube(const std::string& folder) { return dx10Of(cube(folder), 87); }
std::string bmp(const std::string& folder) { return soundFile(folder, "a.bmp", 20, 10); }
// A 4x4 GIF of a table of four, the frame the whole screen.
GifFrame gifFrame(unsigned width = 4, unsigned height = 4) {
  GifFrame frame;
  frame.width = width;
  frame.height = height;
  for (unsigned i = 0; i < width * height; ++i) frame.indices.push_back(i % 4);
  return frame;
}
const std::vector<std::uint32_t> GIF_TABLE = {0xFF0000, 0xFF00, 0xFF, 0xFFFFFF};
std::string gif(const std::string&) { return gifFile(4, 4, GIF_TABLE, 0, gifFrame()); }
// The same with the frame's LZW stream in place of its own.
std::string gifWithStream(const std::string& stream) {
  const std::string sound = gifFile(4, 4, GIF_TABLE, 0, gifFrame());
  const std::size_t at = 13 + 12 + 10;  // the screen, its table, the image descriptor
  return sound.substr(0, at) + stream + '\x3B';
}

// A 2x2 RGB PSD without layers, its merged image in PackBits rows: each
// row of each channel a run of two.
std::string psd(const std::string&) {
  std::string bytes = std::string("8BPS\0\x01", 6) + std::string(6, '\0') +
                      std::string("\0\x03\0\0\0\x02\0\0\0\x02\0\x08\0\x03", 14);
  bytes += std::string(4 * 3, '\0');    // no colour mode data, resources or layers
  bytes += std::string("\0\x01", 2);   // PackBits
  for (int row = 0; row < 6; ++row) bytes += std::string("\0\x02", 2);
  for (int row = 0; row < 6; ++row) bytes += std::string("\xFF", 1) + static_cast<char>(40 * row);
  return bytes;
}
const std::size_t PSD_LENGTHS_AT = 26 + 12 + 2;

// A 16x16 RGB TIFF in strips of `rows` rows (one strip unless said), its
// directory after the data.
std::string tiffOf(TiffLayout layout, unsigned rows = 16) {
  std::string samples;
  for (unsigned i = 0; i < 16 * 16 * 3; ++i) samples += static_cast<char>(i * 7 % 251);
  layout.rowsPerStrip = rows;
  return tiffBytes(layout, 16, 16, samples);
}
std::string compressedTiff(std::uint16_t compression, unsigned rows = 16) {
  TiffLayout layout;
  layout.compression = compression;
  return tiffOf(layout, rows);
}
std::string lzwTiff(const std::string&) {
  TiffLayout layout;
  layout.compression = 5;
  return tiffOf(layout);
}
std::uint32_t littleEndianAt(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}
// Sets the value of the first directory's entry for `tag`, one value of a
// 16- or 32-bit type held in the entry itself.
std::string withTag(std::string bytes, unsigned tag, std::uint32_t value) {
  const std::uint32_t directory = littleEndianAt(bytes, 4, 4);
  for (std::uint32_t i = 0; i < littleEndianAt(bytes, directory, 2); ++i) {
    const std::size_t entry = directory + 2 + 12 * i;
    if (littleEndianAt(bytes, entry, 2) != tag) continue;
    putLittleEndian(bytes, entry + 8, value, littleEndianAt(bytes, entry + 2, 2) == 3 ? 2 : 4);
  }
  return bytes;
}
const unsigned TAG_WIDTH = 256, TAG_HEIGHT = 257, TAG_STRIP_OFFSETS = 273, TAG_ROWS_PER_STRIP = 278,
               TAG_STRIP_BYTES = 279;
// Sets value `index` of the first directory's StripByteCounts, of 16 or
// 32 bits, held in the entry or where it points.
std::string withStripBytes(std::string bytes, unsigned index, std::uint32_t value) {
  const std::uint32_t directory = littleEndianAt(bytes, 4, 4);
  for (std::uint32_t i = 0; i < littleEndianAt(bytes, directory, 2); ++i) {
    const std::size_t entry = directory + 2 + 12 * i;
    if (littleEndianAt(bytes, entry, 2) != TAG_STRIP_BYTES) continue;
    const int size = littleEndianAt(bytes, entry + 2, 2) == 3 ? 2 : 4;
    const std::uint32_t count = littleEndianAt(bytes, entry + 4, 4);
    const std::size_t values = count * size <= 4 ? entry + 8 : littleEndianAt(bytes, entry + 8, 4);
    putLittleEndian(bytes, values + index * size, value, size);
  }
  return bytes;
}
// An 8-bit BMP of `width` x 2 texels with a palette of two entries (red and
// blue), the texels given by `data`, compressed as RLE8 or not.
std::string paletteBmp(std::uint32_t width, bool rle, const std::string& data) {
  return bmpFile(width, 2, 40, 8, rle ? 1 : 0, false, {0xFF0000, 0x0000FF}, {}, data);
}
std::string bmpWithPalette(const std::string&) {
  return paletteBmp(2, false, std::string("\x00\x01\x00\x00\x01\x00\x00\x00", 8));
}
// OS/2's 12-byte header: 2x2 texels of 8 bits, a palette of two 3-byte
// entries (red and blue) before the data.
std::string os2Bmp(const std::string&) {
  return bmpFile(2, 2, 12, 8, 0, false, {0xFF0000, 0x0000FF}, {},
                 std::string("\x00\x01\x00\x00\x01\x00\x00\x00", 8));
}
// Each row a run of four, ended by end-of-line, the last by end-of-bitmap.
std::string bmpRle(const std::string&) {
  return paletteBmp(4, true, std::string("\x04\x01\x00\x00\x04\x00\x00\x01", 8));
}
std::string pcx(const std::string& folder) { return soundFile(folder, "a.pcx", 20, 10); }
// The header of a PCX of 3x2 texels in one plane of `bits`, lines of
// `lineBytes`.
std::string onePlanePcxHeader(unsigned bits, unsigned lineBytes) {
  return pcxHeader(3, 2, bits, 1, lineBytes);
}
// A 1-bit monochrome PCX in lines of 2 bytes: a run of two, then two bytes
// as they are.
std::string monoPcx(const std::string&) {
  return onePlanePcxHeader(1, 2) + std::string("\xC2\xA0\x40\x00", 4);
}
// An 8-bit paletted PCX of 3x2 texels, lines of `lineBytes`, the RLE data
// given by `data`.
std::string palettedPcx(unsigned lineBytes, const std::string& data) {
  return onePlanePcxHeader(8, lineBytes) + data + '\x0C' + std::string(768, '\x33');
}
// Each row its three indices, a pad byte of 0 and, with 6-byte lines, two more.
std::string pcxLines(const std::string&) {
  return palettedPcx(4, std::string("\x01\x02\x03\x00\x04\x05\x06\x00", 8));
}
// A JPEG with the sides of `width` x `height` whose scan is `scan` bytes,
// behind `comments` comment segments of 65533 bytes.
std::string jpegWithScan(std::uint32_t width, std::uint32_t height, int comments,
                         const std::string& scan) {
  std::string bytes = "\xFF\xD8";
  for (int i = 0; i < comments; ++i) bytes += "\xFF\xFE\xFF\xFF" + std::string(65533, 'c');
  bytes += std::string("\xFF\xC0\x00\x0B\x08", 5);
  bytes += {static_cast<char>(height >> 8), static_cast<char>(height), static_cast<char>(width >> 8),
            static_cast<char>(width)};
  bytes += std::string("\x01\x01\x11\x00", 4);  // one component, id 1, 1x1 sampling
  bytes += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
  return bytes + scan + "\xFF\xD9";
}
// A sound JPEG with its scan cut to `kept` bytes and the end marker after them.
std::string jpegScanCut(const std::string& folder, std::size_t kept) {
  const std::string b = soundFile(folder, "a.jpg", 40, 30);
  const std::size_t sos = b.find("\xFF\xDA");
  const std::size_t data = sos + 2 + (std::size_t(std::uint8_t(b[sos + 2])) << 8 | std::uint8_t(b[sos + 3]));
  return b.substr(0, data + kept) + "\xFF\xD9";
}

const BadImage CASES[] = {
    // ---- PNG
    {"PngCutInTheSignature", "bad.png", [](const std::string& f) { return png(f).substr(0, 5); }},
    {"PngCutInTheHeader", "bad.png", [](const std::string& f) { return png(f).substr(0, 20); }},
    {"PngCutInTheData", "bad.png",
     [](const std::string& f) { const std::string b = png(f); return b.substr(0, b.size() / 2); }},
    {"PngWithoutItsEnd", "bad.png",
     [](const std::string& f) { const std::string b = png(f); return b.substr(0, b.size() - 12); }},
    {"PngChunkLengthPastTheEnd", "bad.png",
     [](const std::string& f) { std::string b = png(f); putBigEndian(b, PNG_SECOND_CHUNK_AT, 0x00100000); return b; }},
    {"PngBadCrc", "bad.png", [](const std::string& f) { std::string b = png(f); b[PNG_HEADER_CRC_AT] ^= 1; return b; }},
    {"PngWidthZero", "bad.png",
     [](const std::string& f) { std::string b = png(f); putBigEndian(b, PNG_WIDTH_AT, 0); return b; }},
    {"PngWidthTwoToThe31", "bad.png",
     [](const std::string& f) { std::string b = png(f); putBigEndian(b, PNG_WIDTH_AT, 0x80000000u); return b; }},
    {"PngTooLargeATexture", "bad.png",
     [](const std::string& f) { std::string b = png(f); putBigEndian(b, PNG_HEIGHT_AT, 16385); return b; }},
    // ---- JPEG
    {"JpegCutShort", "bad.jpg",
     [](const std::string& f) { const std::string b = soundFile(f, "a.jpg", 40, 30); return b.substr(0, b.size() / 2); }},
    // 16384x16384 grey behind 320 KiB of comments: 4 Mi blocks in 2 bytes.
    {"JpegCommentsAndATwoByteScan", "bad.jpg",
     [](const std::string&) { return jpegWithScan(16384, 16384, 5, "\x12\x34"); }},
    {"JpegScanEndedEarly", "bad.jpg", [](const std::string& f) { return jpegScanCut(f, 2); }},
    // A restart marker in a CMYK scan without a restart interval: libjpeg
    // would only warn, and fill the rest.
    {"JpegCmykCorruptData", "bad.jpg",
     [](const std::string&) {
       std::string b = readFileBytes(VSC2DDS_SOURCE_DIR "/tests/fixtures/cmyk-red.jpg");
       b.insert(b.size() - 6, "\xFF\xD3", 2);
       return b;
     }, true},
    // ---- DDS
    {"DdsCutShort", "bad.dds",
     [](const std::string& f) { const std::string b = chainDds(f); return b.substr(0, b.size() - 1); }},
    {"DdsCutInTheHeader", "bad.dds", [](const std::string& f) { return chainDds(f).substr(0, 100); }},
    {"DdsMoreLevelsThanItsBytes", "bad.dds",
     [](const std::string& f) { std::string b = chainDds(f); putLittleEndian(b, dds::MIPMAP_COUNT_AT, 12); return b; }},
    {"DdsLargerLevelsThanItsBytes", "bad.dds",
     [](const std::string& f) { std::string b = chainDds(f); putLittleEndian(b, dds::HEIGHT_AT, 2127168); return b; }},
    // The chain of a 16x16 face has 5 levels: a sixth of 1x1 is none.
    {"DdsLevelsPastTheFullChain", "bad.dds",
     [](const std::string& f) { std::string b = chainDds(f); putLittleEndian(b, dds::MIPMAP_COUNT_AT, 6); return b + std::string(4, '\x22'); }},
    {"DdsLevelCountAllOnes", "bad.dds",
     [](const std::string& f) { std::string b = chainDds(f); putLittleEndian(b, dds::MIPMAP_COUNT_AT, 0xFFFFFFFFu); return b; }},
    {"DdsPitchBelowItsRow", "bad.dds",
     [](const std::string& f) { std::string b = chainDds(f); putLittleEndian(b, dds::PITCH_AT, 15 * 4); return b; }},
    // A padded pitch says nothing of the levels below the top.
    {"DdsPaddedPitchWithAChain", "bad.dds",
     [](const std::string& f) { std::string b = chainDds(f); putLittleEndian(b, dds::PITCH_AT, 17 * 4); return b + std::string(16 * 4, '\0'); }},
    {"DdsHeightZero", "bad.dds",
     [](const std::string& f) { std::string b = chainDds(f); putLittleEndian(b, dds::HEIGHT_AT, 0); return b; }},
    {"DdsWidthTwoToThe31", "bad.dds",
     [](const std::string& f) { std::string b = chainDds(f); putLittleEndian(b, dds::WIDTH_AT, 0x80000000u); return b; }},
    {"DdsLinearSizeBelowItsLevel", "bad.dds",
     [](const std::string& f) {
       std::string b = chainDds(f);
       putLittleEndian(b, dds::FLAGS_AT, 0x81007);  // LINEARSIZE: the decoder reads this many bytes
       putLittleEndian(b, dds::PITCH_AT, 16 * 4);
       return b;
     }},
    {"DdsPremultipliedDxt2", "bad.dds",
     [](const std::string& f) {
       std::string b = chainDds(f);
       putLittleEndian(b, dds::PITCH_AT, 0);   // no linear size
       putLittleEndian(b, dds::MIPMAP_COUNT_AT, 1);   // the top level alone
       putLittleEndian(b, dds::PIXEL_FORMAT_FLAGS_AT, 4);   // a FourCC
       b.replace(dds::FOURCC_AT, 4, "DXT2");
       return b.substr(0, dds::FILE_HEADER_SIZE) + std::string(16 * 16, '\x55');  // its 16 blocks
     }},
    {"DdsBlocksWithARowPitch", "bad.dds",
     [](const std::string& f) {
       std::string b = chainDds(f);
       putLittleEndian(b, dds::FLAGS_AT, 0x100F);  // PITCH: read row by row, with no bits per texel
       putLittleEndian(b, dds::PITCH_AT, 256);
       putLittleEndian(b, dds::MIPMAP_COUNT_AT, 1);
       putLittleEndian(b, dds::PIXEL_FORMAT_FLAGS_AT, 4);
       b.replace(dds::FOURCC_AT, 4, "DXT3");
       return b.substr(0, dds::FILE_HEADER_SIZE) + std::string(16 * 16, '\x55');
     }},
    {"DdsAlphaWithoutColour", "bad.dds",
     [](const std::string& f) { std::string b = chainDds(f); putLittleEndian(b, dds::PIXEL_FORMAT_FLAGS_AT, 0x3); return b; }},
    {"DdsOverlappingMasks", "bad.dds",
     [](const std::string& f) { std::string b = chainDds(f); putLittleEndian(b, dds::BLUE_MASK_AT, 0xFFFF); return b; }},
    // Red in two runs of bits, 0x00FF000F, none shared with the others.
    {"DdsMaskOfTwoRuns", "bad.dds",
     [](const std::string& f) {
       std::string b = chainDds(f);
       putLittleEndian(b, dds::RED_MASK_AT, 0x00FF000F);
       putLittleEndian(b, dds::BLUE_MASK_AT, 0xF0);
       return b;
     }},
    {"DdsNoColourMasks", "bad.dds",
     [](const std::string& f) { std::string b = chainDds(f); putLittleEndian(b, dds::RED_MASK_AT, 0); return b; }},
    // A DX10 header after the legacy one: cut, of an array, a volume, or a
    // format without a decode (signed, typeless).
    {"DdsDx10CutInItsHeader", "bad.dds", [](const std::string& f) { return dx10(f).substr(0, 146); }},
    {"DdsDx10CutShort", "bad.dds",
     [](const std::string& f) { const std::string b = dx10(f); return b.substr(0, b.size() - 1); }},
    {"DdsDx10ArrayOfTwo", "bad.dds",
     [](const std::string& f) { std::string b = dx10(f); putLittleEndian(b, dds::ARRAY_SIZE_AT, 2); return b + b.substr(dds::FILE_HEADER_SIZE + dds::DX10_HEADER_SIZE); }},
    {"DdsDx10Volume", "bad.dds",
     [](const std::string& f) { std::string b = dx10(f); putLittleEndian(b, dds::RESOURCE_DIMENSION_AT, 4); return b; }},
    // A 1D texture is one row high.
    {"DdsDx10OneDimensionalOfManyRows", "bad.dds",
     [](const std::string& f) { std::string b = dx10(f); putLittleEndian(b, dds::RESOURCE_DIMENSION_AT, 2); return b; }},
    {"DdsDx10SignedR8G8B8A8", "bad.dds",
     [](const std::string& f) { std::string b = dx10(f); putLittleEndian(b, dds::DXGI_FORMAT_AT, 31); return b; }},
    {"DdsDx10TypelessBc1", "bad.dds",
     [](const std::string&) { return dx10Of(blockDds("DXT1", 16, 16, {{std::string(16 * 8, '\x55')}}), 70); }},
    {"DdsDx10Bc7Typeless", "bad.dds", [](const std::string& f) { return dx10Of(bc5(f), 97); }},
    {"DdsDx10Bc6hTypeless", "bad.dds", [](const std::string& f) { return dx10Of(bc5(f), 94); }},
    {"DdsDx10CubeOfTwoCubes", "bad.dds",
     [](const std::string& f) { std::string b = dx10Cube(f); putLittleEndian(b, dds::ARRAY_SIZE_AT, 2); return b + b.substr(dds::FILE_HEADER_SIZE + dds::DX10_HEADER_SIZE); }},
    // Its faces narrower than they are high: 4x8, within the bytes of 8x8.
    {"DdsDx10CubeNotSquare", "bad.dds",
     [](const std::string& f) { std::string b = dx10Cube(f); putLittleEndian(b, dds::WIDTH_AT, 4); return b; }},
    {"DdsDx10CubeCutShort", "bad.dds",
     [](const std::string& f) { const std::string b = dx10Cube(f); return b.substr(0, b.size() - 8 * 8 * 4); }},
    {"DdsBc5CutShort", "bad.dds",
     [](const std::string& f) { const std::string b = bc5(f); return b.substr(0, b.size() - 16); }},
    {"DdsBc5LinearSizeOfBc4", "bad.dds",
     [](const std::string& f) { std::string b = bc5(f); putLittleEndian(b, dds::PITCH_AT, 16 * 8); return b; }},
    // Signed BC5: a decode of its own, which the tool does not have.
    {"DdsSignedBc5", "bad.dds",
     [](const std::string& f) { std::string b = bc5(f); b.replace(dds::FOURCC_AT, 4, "BC5S"); return b; }},
    {"DdsUnknownFourCC", "bad.dds",
     [](const std::string& f) { std::string b = chainDds(f); putLittleEndian(b, dds::PIXEL_FORMAT_FLAGS_AT, 4); b.replace(dds::FOURCC_AT, 4, "ZZZZ"); return b; }},
    {"DdsCubeMapWithAFaceMissing", "bad.dds",
     [](const std::string& f) { std::string b = cube(f); putLittleEndian(b, dds::CAPS2_AT, 0xFE00 & ~0x2000u); return b; }},
    {"DdsCubeMapCutShort", "bad.dds",
     [](const std::string& f) { const std::string b = cube(f); return b.substr(0, b.size() - 8 * 8 * 4); }},
    {"DdsVolume", "bad.dds",
     [](const std::string&) {
       ImageLevel slices = solidLevel(4, 4, 10, 20, 30);
       const std::vector<unsigned char> second = slices.rgba;
       slices.rgba.insert(slices.rgba.end(), second.begin(), second.end());
       return uncompressedDds({{slices}}, 2);
     }},
    // ---- Netpbm and SGI
    {"PnmRasterCutShort", "bad.ppm", [](const std::string&) { return std::string("P6\n2 2\n255\n") + std::string(11, '\x40'); }},
    {"PnmSampleAboveMaxval", "bad.pgm", [](const std::string&) { return std::string("P2\n2 1\n100\n7 101\n"); }, true},
    {"PnmHeightOfTwentyDigits", "bad.pgm",
     [](const std::string&) { return std::string("P5\n1 99999999999999999999\n255\n\x40"); }},
    {"PnmHugeFromAFewBytes", "bad.ppm",
     [](const std::string&) { return std::string("P6\n16000 16000\n255\n") + std::string(12, '\x40'); }},
    {"PnmMaxvalAbove65535", "bad.pgm", [](const std::string&) { return std::string("P5\n1 1\n65536\n\x40\x40"); }},
    {"PamUnknownTupleType", "bad.pam",
     [](const std::string&) { return std::string("P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nTUPLTYPE FLOAT\nENDHDR\n\x40"); }},
    {"SgiRunPastTheRow", "bad.rgb",
     [](const std::string&) { return sgiRleRow(520, 3) + std::string("\x03\x40\x00", 3); }},  // a run of 3 in a row of 2
    {"SgiRowOffsetPastTheEnd", "bad.rgb",
     [](const std::string&) { return sgiRleRow(9999, 3) + std::string("\x02\x40\x00", 3); }},
    {"SgiRowLengthPastTheEnd", "bad.rgb",
     [](const std::string&) { return sgiRleRow(520, 99) + std::string("\x02\x40\x00", 3); }},
    {"SgiVerbatimCutShort", "bad.rgb",
     [](const std::string&) {
       std::string b(512, '\0');
       putBigEndian(b, 0, 474, 2);
       b[3] = 1;
       putBigEndian(b, 4, 3, 2);
       putBigEndian(b, 6, 4, 2);
       putBigEndian(b, 8, 4, 2);
       putBigEndian(b, 10, 3, 2);
       return b + std::string(4 * 4 * 3 - 1, '\x40');
     }},
    {"HdrScanlineCutShort", "bad.hdr",
     [](const std::string&) { return std::string("#?RADIANCE\n\n-Y 2 +X 2\n") + std::string(15, '\x40'); }},
    {"HdrScanlineOfAnotherWidth", "bad.hdr",
     [](const std::string&) {
       return std::string("#?RGBE\n\n-Y 1 +X 8\n\x02\x02\x00\x09\x89\x40\x89\x40\x89\x40\x89\x80", 31);
     }},
    {"HdrWiderThanAnyTexture", "bad.hdr",
     [](const std::string&) { return std::string("#?RGBE\n\n-Y 1 +X 16385\n") + std::string(16385 * 4, '\x40'); }},
    {"HdrRunPastTheWidth", "bad.hdr",
     [](const std::string&) {
       return std::string("#?RGBE\n\n-Y 1 +X 8\n\x02\x02\x00\x08\x89\x40\x88\x40\x88\x40\x88\x80", 31);
     }},
    // ---- ICO and CUR
    {"IcoEntryPastTheFile", "bad.ico",
     [](const std::string&) {
       std::string b = icoFile({dib(1, 1, 24, "", std::string(4, '\x40'), std::string(4, '\0'))});
       return b.substr(0, b.size() - 1);
     }},
    {"IcoCutInItsDirectory", "bad.ico",
     [](const std::string&) { return icoFile({dib(1, 1, 24, "", std::string(4, '\x40'), std::string(4, '\0'))}).substr(0, 12); }},
    {"IcoMoreEntriesThanItsDirectory", "bad.ico",
     [](const std::string&) {
       std::string b = icoFile({dib(1, 1, 24, "", std::string(4, '\x40'), std::string(4, '\0'))});
       putLittleEndian(b, 4, 200, 2);
       return b;
     }},
    {"CurRunLengthEntry", "bad.cur",
     [](const std::string&) {
       std::string entry = dib(1, 1, 24, "", std::string(4, '\x40'), std::string(4, '\0'));
       putLittleEndian(entry, 16, 1);  // BI_RLE8
       return icoFile({entry}, 2);
     }},
    // ---- WebP
    {"WebpCutShort", "bad.webp",
     [](const std::string&) {
       const std::string b = losslessWebp(2, 2, std::vector<unsigned char>(16, 0x40));
       return b.substr(0, b.size() - 4);
     }, true},
    {"WebpRiffSizePastTheEnd", "bad.webp",
     [](const std::string&) {
       std::string b = losslessWebp(2, 2, std::vector<unsigned char>(16, 0x40));
       putLittleEndian(b, 4, b.size() + 100);
       return b;
     }, true},
    {"WebpWiderThanItsBitstream", "bad.webp",
     [](const std::string&) {
       // Texels of every colour, so that each needs its bits: of one colour,
       // any size takes none, and the file would be sound.
       std::vector<unsigned char> rgba;
       for (int i = 0; i < 64; ++i) rgba.push_back(static_cast<unsigned char>(i * 37 + i / 4 * 101));
       std::string b = losslessWebp(4, 4, rgba);
       putLittleEndian(b, WEBP_LOSSLESS_SIDES_AT, 0xFFF | 3u << 14, 4);  // 4096 wide, 4 high
       return b;
     }, true},
    // ---- OpenEXR
    {"ExrCutInItsScanlines", "bad.exr",
     [](const std::string&) {
       const std::string b = exrBytes(4, 4, "RGB", std::vector<float>(48, 0.5f), true, 3);
       return b.substr(0, b.size() - 8);
     }, true},
    {"ExrChunkOffsetPastTheEnd", "bad.exr",
     [](const std::string&) {
       std::string b = exrBytes(4, 4, "RGB", std::vector<float>(48, 0.5f), true, 3);
       putLittleEndian(b, exrOffsetTableAt(b), 1u << 30, 8);
       return b;
     }},
    {"ExrDataWindowFarBeyondItsBytes", "bad.exr",
     [](const std::string&) {
       std::string b = exrBytes(4, 4, "RGB", std::vector<float>(48, 0.5f), true, 3);
       const std::size_t window = b.find("dataWindow") + std::string("dataWindow\0box2i\0").size() + 4;
       putLittleEndian(b, window + 8, 15999);  // max x and max y
       putLittleEndian(b, window + 12, 15999);
       return b;
     }},
    // ---- BMP
    {"BmpCutShort", "bad.bmp",
     [](const std::string& f) { const std::string b = bmp(f); return b.substr(0, b.size() - 10); }},
    {"BmpMostNegativeHeight", "bad.bmp",
     [](const std::string& f) { std::string b = bmp(f); putLittleEndian(b, BMP_HEIGHT_AT, 0x80000000u); return b; }},
    {"BmpHugeHeight", "bad.bmp",
     [](const std::string& f) { std::string b = bmp(f); putLittleEndian(b, BMP_HEIGHT_AT, 0x7FFFFFFF); return b; }},
    {"BmpDataPastTheEnd", "bad.bmp",
     [](const std::string& f) { std::string b = bmp(f); putLittleEndian(b, BMP_DATA_OFFSET_AT, 0x10000000); return b; }},
    {"BmpRleRowEndedEarly", "bad.bmp",
     [](const std::string& f) { std::string b = bmpRle(f); b[b.size() - 8] = 2; return b; }},
    {"BmpRleSkip", "bad.bmp",
     [](const std::string& f) { std::string b = bmpRle(f); b[b.size() - 8] = 0; b[b.size() - 7] = 2; return b; }},
    {"BmpRleRunPastTheRow", "bad.bmp",
     [](const std::string& f) { std::string b = bmpRle(f); b[b.size() - 8] = 5; return b; }},
    {"BmpOs2CutShort", "bad.bmp",
     [](const std::string& f) { const std::string b = os2Bmp(f); return b.substr(0, b.size() - 1); }},
    // Only the entries before the data are the palette: here one.
    {"BmpOs2IndexPastThePalette", "bad.bmp",
     [](const std::string& f) { std::string b = os2Bmp(f); putLittleEndian(b, BMP_DATA_OFFSET_AT, 29); return b; }},
    {"BmpOs2NoRoomForAPalette", "bad.bmp",
     [](const std::string& f) { std::string b = os2Bmp(f); putLittleEndian(b, BMP_DATA_OFFSET_AT, 26); return b; }},
    {"BmpOs2SixteenBits", "bad.bmp",
     [](const std::string& f) { std::string b = os2Bmp(f); putLittleEndian(b, BMP_CORE_BITS_AT, 16, 2); return b + b; }},
    {"BmpOs2TwoPlanes", "bad.bmp",
     [](const std::string& f) { std::string b = os2Bmp(f); putLittleEndian(b, BMP_CORE_PLANES_AT, 2, 2); return b; }},
    {"BmpOs2WidthZero", "bad.bmp",
     [](const std::string& f) { std::string b = os2Bmp(f); putLittleEndian(b, BMP_CORE_WIDTH_AT, 0, 2); return b; }},
    {"BmpIndexPastThePalette", "bad.bmp",
     [](const std::string& f) { std::string b = bmpWithPalette(f); b[b.size() - 7] = 5; return b; }},
    // ---- TGA
    {"TgaRlePacketsRunPastTheImage", "bad.tga",
     [](const std::string& f) { std::string b = tgaRle(f); b[TGA_SECOND_PACKET_AT] = '\x7F'; return b; }},
    // A run of 5 and a raw packet of 4 in a 4x2 image, the file holding both.
    {"TgaRlePacketPastTheImageInsideTheFile", "bad.tga",
     [](const std::string& f) { std::string b = tgaRle(f); b[TGA_HEADER_SIZE] = '\x84'; return b; }},
    {"TgaRleCutShort", "bad.tga",
     [](const std::string& f) { const std::string b = tgaRle(f); return b.substr(0, b.size() - 1); }},
    // A whole image of 16385x1 texels, every one of them in the file.
    {"TgaWiderThanAnyTexture", "bad.tga",
     [](const std::string&) {
       std::string b(TGA_HEADER_SIZE, '\0');
       b[TGA_IMAGE_TYPE_AT] = 2;
       putLittleEndian(b, TGA_WIDTH_AT, 16385, 2);
       putLittleEndian(b, TGA_HEIGHT_AT, 1, 2);
       b[TGA_BITS_AT] = 24;
       return b + std::string(16385 * 3, '\x40');
     }},
    {"TgaWidthZero", "bad.tga",
     [](const std::string& f) { std::string b = tgaRle(f); putLittleEndian(b, TGA_WIDTH_AT, 0, 2); return b; }},
    // ---- PCX
    {"PcxMonoCutShort", "bad.pcx",
     [](const std::string& f) { const std::string b = monoPcx(f); return b.substr(0, b.size() - 1); }},
    {"PcxMonoRunAcrossRows", "bad.pcx",
     [](const std::string& f) { return monoPcx(f).substr(0, PCX_HEADER_SIZE) + std::string("\xC4\xA0", 2); }},
    {"PcxMonoLineShorterThanItsTexels", "bad.pcx",
     [](const std::string& f) { std::string b = monoPcx(f); putLittleEndian(b, PCX_X_MAX_AT, 20, 2); return b; }},
    {"PcxMonoTwoPlanes", "bad.pcx",
     [](const std::string& f) { std::string b = monoPcx(f); b[PCX_PLANES_AT] = 2; return b + b.substr(PCX_HEADER_SIZE); }},
    {"PcxBadWindow", "bad.pcx",
     [](const std::string& f) { std::string b = pcx(f); putLittleEndian(b, PCX_X_MAX_AT, 0, 2); putLittleEndian(b, PCX_X_MIN_AT, 5, 2); return b; }},
    {"PcxCutShort", "bad.pcx", [](const std::string& f) { return pcx(f).substr(0, 140); }},
    // The pad byte of the first row and the first index of the second as one run.
    {"PcxRunAcrossTwoRows", "bad.pcx",
     [](const std::string&) { return palettedPcx(4, std::string("\x01\x02\x03\xC2\x00\x05\x06\x00", 8)); }},
    {"PcxLinesPaddedPastOneByte", "bad.pcx",
     [](const std::string&) {
       return palettedPcx(6, std::string("\x01\x02\x03\x00\x00\x00\x04\x05\x06\x00\x00\x00", 12));
     }},
    // ---- TIFF
    {"TiffCutInTheHeader", "bad.tif", [](const std::string& f) { return lzwTiff(f).substr(0, 6); }},
    {"TiffCutShort", "bad.tif",
     [](const std::string& f) { const std::string b = lzwTiff(f); return b.substr(0, b.size() - 1); }},
    {"TiffDirectoryPastTheEnd", "bad.tif",
     [](const std::string& f) { std::string b = lzwTiff(f); putLittleEndian(b, TIFF_DIRECTORY_AT, b.size() + 8); return b; }},
    {"TiffStripPastTheEnd", "bad.tif",
     [](const std::string& f) { std::string b = lzwTiff(f); return withTag(b, TAG_STRIP_OFFSETS, b.size() - 4); }},
    {"TiffStripLengthPastTheEnd", "bad.tif",
     [](const std::string& f) { return withTag(lzwTiff(f), TAG_STRIP_BYTES, 0x7FFFFFFF); }},
    // 16384x16384 texels from a strip of a few hundred bytes: more than LZW can make of them.
    {"TiffHugeFromASmallStrip", "bad.tif",
     [](const std::string& f) {
       return withTag(withTag(withTag(lzwTiff(f), TAG_WIDTH, 16384), TAG_HEIGHT, 16384), TAG_ROWS_PER_STRIP, 16384);
     }},
    // Each strip holds data: an empty one is refused though LZW's bound
    // would let the other make up for it.
    {"TiffEmptyStrip", "bad.tif", [](const std::string&) { return withStripBytes(compressedTiff(5, 8), 1, 0); }},
    // Strips short of the texels they claim, by less than their
    // compression's most expansion of them but more than its real one:
    // none (1: the second of two strips of 384 bytes said to hold 300;
    // libtiff itself mends a single strip's count), and PackBits (64: 11
    // bytes make at most 704 of the 768).
    {"TiffStripShortOfItsTexels", "bad.tif", [](const std::string&) { return withStripBytes(compressedTiff(1, 8), 1, 300); }},
    {"TiffPackBitsStripShortOfItsTexels", "bad.tif",
     [](const std::string&) { return withStripBytes(compressedTiff(32773), 0, 11); }},
    {"TiffWiderThanAnyTexture", "bad.tif", [](const std::string& f) { return withTag(lzwTiff(f), TAG_WIDTH, 16385); }},
    {"TiffHeightZero", "bad.tif", [](const std::string& f) { return withTag(lzwTiff(f), TAG_HEIGHT, 0); }},
    // Floats hold light of grey or RGB, not inks.
    {"TiffFloatCmyk", "bad.tif",
     [](const std::string&) {
       TiffLayout layout;
       layout.photometric = 5;
       layout.samples = 4;
       layout.bits = 32;
       layout.sampleFormat = 3;
       layout.rowsPerStrip = 16;
       return tiffBytes(layout, 16, 16, std::string(16 * 16 * 4 * 4, '\0'));
     }},
    // A Group 4 strip of codes no row has: only decoding shows them.
    {"TiffFaxStripOfJunk", "bad.tif",
     [](const std::string&) {
       TiffLayout layout;
       layout.photometric = 0;
       layout.bits = 1;
       layout.samples = 1;
       layout.compression = 4;
       layout.rowsPerStrip = 16;
       layout.strip = std::string(40, '\0');
       return tiffBytes(layout, 16, 16, "");
     }, true},
    // Codes past the LZW table: only decoding shows them.
    {"TiffBadLzwCodes", "bad.tif",
     [](const std::string& f) {
       std::string b = lzwTiff(f);
       const std::uint32_t at = 8;  // the strip right after the header
       for (std::size_t i = at + 2; i < at + 40; ++i) b[i] = '\xFF';
       return b;
     }, true},
    // ---- PSD
    {"PsdCutShort", "bad.psd",
     [](const std::string& f) { const std::string b = psd(f); return b.substr(0, b.size() - 1); }},
    {"PsdCutInTheHeader", "bad.psd", [](const std::string& f) { return psd(f).substr(0, 20); }},
    // PSB, the large document format, has other section sizes.
    {"PsdVersion2", "bad.psd", [](const std::string& f) { std::string b = psd(f); b[PSD_VERSION_AT + 1] = 2; return b; }},
    {"PsdZipCompressed", "bad.psd",
     [](const std::string& f) { std::string b = psd(f); b[PSD_LENGTHS_AT - 1] = 2; return b; }},
    {"PsdCmykOfThreeChannels", "bad.psd", [](const std::string& f) { std::string b = psd(f); b[PSD_MODE_AT + 1] = 4; return b; }},
    // Indexed, with no colour mode data to hold its palette.
    {"PsdIndexedWithoutAPalette", "bad.psd", [](const std::string& f) { std::string b = psd(f); b[PSD_MODE_AT + 1] = 2; return b; }},
    {"PsdTwoChannelsOfRgb", "bad.psd", [](const std::string& f) { std::string b = psd(f); b[PSD_CHANNELS_AT + 1] = 2; return b; }},
    {"PsdWidthZero", "bad.psd", [](const std::string& f) { std::string b = psd(f); b[PSD_WIDTH_AT + 3] = 0; return b; }},
    // Two channels, each row whole, of a file that says it is RGB.
    {"PsdRgbOfTwoChannels", "bad.psd",
     [](const std::string& f) {
       const std::string b = psd(f);
       std::string two = b.substr(0, PSD_LENGTHS_AT) + b.substr(PSD_LENGTHS_AT, 8) +
                         b.substr(PSD_LENGTHS_AT + 12, 8);
       two[13] = 2;
       return two;
     }},
    {"PsdWiderThanAnyTexture", "bad.psd",
     [](const std::string& f) { std::string b = psd(f); putBigEndian(b, PSD_WIDTH_AT, 16385); return b; }},
    {"PsdSectionPastTheEnd", "bad.psd",
     [](const std::string& f) { std::string b = psd(f); putBigEndian(b, PSD_RESOURCES_AT, 0x7FFFFFFF); return b; }},
    {"PsdRowLengthPastTheEnd", "bad.psd",
     [](const std::string& f) { std::string b = psd(f); b[PSD_LENGTHS_AT + 10] = '\x7F'; return b; }},
    {"PsdRunPastItsRow", "bad.psd",
     [](const std::string& f) { std::string b = psd(f); b[PSD_LENGTHS_AT + 12] = '\xFE'; return b; }},
    {"PsdRowShorterThanItsTexels", "bad.psd",
     [](const std::string& f) { std::string b = psd(f); b[PSD_LENGTHS_AT + 12] = '\0'; return b; }},
    // ---- GIF
    {"GifCutShort", "bad.gif",
     [](const std::string& f) { const std::string b = gif(f); return b.substr(0, b.size() - 4); }},
    {"GifNoImage", "bad.gif", [](const std::string& f) { return gif(f).substr(0, GIF_FRAME_AT) + '\x3B'; }},
    {"GifScreenWiderThanAnyTexture", "bad.gif",
     [](const std::string& f) { std::string b = gif(f); putLittleEndian(b, GIF_SCREEN_WIDTH_AT, 16385, 2); return b; }},
    {"GifFrameLeavesTheScreen", "bad.gif",
     [](const std::string& f) { std::string b = gif(f); putLittleEndian(b, GIF_FRAME_LEFT_AT, 1, 2); return b; }},
    {"GifWithoutAColourTable", "bad.gif",
     [](const std::string&) {
       std::string b = gifFile(4, 4, {}, 0, gifFrame());
       return b;
     }},
    {"GifExtensionPastTheEnd", "bad.gif",
     [](const std::string& f) { return gif(f).substr(0, GIF_FRAME_AT) + std::string("\x21\xFE\x40", 3) + "short"; }},
    // A 16384x16384 screen around a 1x1 frame of a few bytes.
    {"GifHugeScreenFromATinyStream", "bad.gif",
     [](const std::string&) { return gifFile(16384, 16384, GIF_TABLE, 0, gifFrame(1, 1)); }},
    // The stream codes 15 of the frame's 16 texels before it ends.
    {"GifStreamEndsEarly", "bad.gif",
     [](const std::string&) { return gifWithStream(gifLzwStream(std::vector<unsigned>(15, 1), 2)); }},
    // Clear, then one texel, and the data ends without an end code.
    {"GifDataEndsBeforeItsEndCode", "bad.gif",
     [](const std::string&) { return gifWithStream(std::string("\x02\x01\x0C\x00", 4)); }},
    // Index 5 of a table of four.
    {"GifIndexPastItsColourTable", "bad.gif",
     [](const std::string&) { return gifWithStream(gifLzwStream(std::vector<unsigned>(16, 5), 3)); }},
    {"GifCodePastTheTable", "bad.gif",
     [](const std::string&) {
       // Width 3: clear (4), then 7, which names no entry yet.
       return gifWithStream(std::string("\x02\x02\x3C\x00\x00", 5));
     }},
    {"GifNoClearCodeFirst", "bad.gif",
     [](const std::string&) {
       std::string stream = gifLzwStream(std::vector<unsigned>(16, 1), 2);
       stream[2] = static_cast<char>((stream[2] & ~7) | 1);  // the first code 1, not the clear code
       return gifWithStream(stream);
     }},
    {"GifMinimumCodeSizeTwelve", "bad.gif",
     [](const std::string&) {
       std::string stream = gifLzwStream(std::vector<unsigned>(16, 1), 2);
       stream[0] = 12;
       return gifWithStream(stream);
     }},
    // ---- Of no format
    {"NoKnownFormat", "bad.gif", [](const std::string&) { return std::string("GIF89a and more"); }},
};

class BadImageTest : public ScratchTest, public ::testing::WithParamInterface<BadImage> {};

}  // namespace

TEST_P(BadImageTest, GivesTheLoadLineAndTheNextImageStillConverts) {
  const BadImage& image = GetParam();
  const std::string bytes = image.damage(folder_);
  // The check itself refuses it, whatever DevIL would make of it, or where
  // only decoding shows the damage, the decode.
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  CheckedImage checked;
  EXPECT_EQ(checkImage(imageTypeOf(image.fileName, data, bytes.size()), data, bytes.size(), checked),
            image.decodeRefuses)
      << image.name << (image.decodeRefuses ? " fails the check" : " passes the check");
  if (image.decodeRefuses) {
    LoadedImage loaded;
    EXPECT_FALSE(loadCheckedBytes(image.fileName, data, bytes.size(), 0, loaded))
        << image.name << " decodes";
  }
  writeFileBytes(path(image.fileName), bytes);
  writeTestImage(path("good.png"), 8, 8);

  const ToolRun run = runTool(folder_, {image.fileName, "good.png"}, "n\ny\nn\ny\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "File '" + image.fileName + "' could not be loaded!\n"
                     "File 'good.png' successfully converted\n"
                     "Press Enter to Exit!\n")
      << run.err;
  EXPECT_EQ(readFileBytes(path(image.fileName)), bytes);
  EXPECT_TRUE(fileExists(path("good.dds")));
  if (image.fileName != "bad.dds") {
    EXPECT_FALSE(fileExists(path("bad.dds")));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadImageTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<BadImage>& info) { return info.param.name; });

// The files the cases damage, undamaged: each converts, so that every case
// fails by its damage alone.
using UndamagedImageTest = ScratchTest;

TEST_F(UndamagedImageTest, TheFilesTheCasesDamageConvert) {
  const struct {
    const char* fileName;
    std::string (*make)(const std::string& folder);
  } sound[] = {{"a.png", png},  {"a.dds", chainDds}, {"b.dds", cube}, {"c.dds", bc5}, {"d.dds", dx10},
               {"e.dds", dx10Cube}, {"a.tga", tgaRle},
               {"a.bmp", bmp},  {"b.bmp", bmpWithPalette}, {"c.bmp", bmpRle}, {"d.bmp", os2Bmp},
               {"a.pcx", pcx}, {"c.pcx", monoPcx},
               {"a.tif", lzwTiff}, {"a.psd", psd}, {"a.gif", gif},
               {"b.pcx", pcxLines},
               {"a.jpg", [](const std::string& f) { return soundFile(f, "a.jpg", 40, 30); }}};
  for (const auto& file : sound) {
    writeFileBytes(path(file.fileName), file.make(folder_));
    const ToolRun run = runTool(folder_, {file.fileName}, "n\ny\n");
    EXPECT_EQ(run.out, std::string("File '") + file.fileName +
                           "' successfully converted\nPress Enter to Exit!\n");
  }
}
