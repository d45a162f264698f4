// The one bound on what an image file may declare: no more decoded bytes than its stored bytes can make at the most its coding makes of one byte.
#ifndef VSC2DDS_FORMAT_DECLARED_BYTES_H_
#define VSC2DDS_FORMAT_DECLARED_BYTES_H_

#include <cstdint>

// The most bytes one stored byte of each coding makes:
// - none (raw rows of BMP, TGA, Netpbm, SGI and DDS, and an ASCII Netpbm
//   sample, a byte at least): 1;
// - JPEG's entropy coding: 8 blocks of 8x8, as each block's codes take a
//   bit at least;
// - deflate (PNG, TIFF, OpenEXR's ZIP): 1032, 258 bytes from two bits, a
//   little less after block headers;
// - LZW of GIF and TIFF: 4096, a code of at least 9 bits stands for at
//   most 4096 bytes;
// - SGI's run-length code: 64, 127 samples from two bytes (or two samples
//   of two); PackBits (TIFF's): 64, a run of 128 bytes from two;
// - CCITT fax: 16384, Group 4 codes a row like the one above in one bit,
//   and a row is at most 2048 bytes;
// - OpenEXR's codings: 4096, more than deflate's, the run-length coding's
//   64 and than PIZ makes of a flat image;
// - WebP: 2^18. Lossy WebP codes a flat 16x16 macroblock in about a bit,
//   8192 bytes a byte, but lossless WebP codes a flat image in 38 bytes
//   whatever its size (codes of one symbol take no bits): this lets a flat
//   one of about 1500x1500 texels through, and asks 4 KiB of a 16383x16383
//   one, whose texels take 1 GiB.
const std::uint64_t UNCODED = 1;
const std::uint64_t JPEG_MOST_BLOCKS_A_BYTE = 8;
const std::uint64_t DEFLATE_MOST_EXPANSION = 1032;
const std::uint64_t LZW_MOST_EXPANSION = 4096;
const std::uint64_t SGI_RLE_MOST_EXPANSION = 64;
const std::uint64_t PACKBITS_MOST_EXPANSION = 64;
const std::uint64_t FAX_MOST_EXPANSION = 16384;
const std::uint64_t EXR_MOST_EXPANSION = 4096;
const std::uint64_t WEBP_MOST_EXPANSION = std::uint64_t(1) << 18;

// Returns true when `decodedBytes`, what a file declares its image decodes
// to, is no more than `storedBytes` (those that code it) can make at
// `mostExpansion` bytes a byte, plus `slack` for a stream's own header.
// Memory then follows the file's size, however large the sides it states.
// The run-length formats whose checks walk every run to its end (BMP, TGA,
// PCX, PSD and HDR) are held to it by the walk.
inline bool declaredFits(std::uint64_t decodedBytes, std::uint64_t storedBytes,
                         std::uint64_t mostExpansion, std::uint64_t slack = 0) {
  // No product overflows: files are far below 2^44 bytes, expansions 2^18.
  return decodedBytes <= storedBytes * mostExpansion + slack;
}

#endif  // VSC2DDS_FORMAT_DECLARED_BYTES_H_
