// Tests of the BC6H decode: random blocks of every mode against Mesa's decoder, signed and unsigned (tests/fixtures/bc6h_mesa_reference.py), unsigned against Pillow's (tests/fixtures/bptc_reference.py), and signed endpoints worked out by hand.
#include "bc/bc6h_decode.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "format/half_float.h"
#include "scratch.h"

namespace {

// Sets `count` bits of `value` at bit `at` of `block`, lowest first.
void putBits(unsigned char* block, unsigned& at, unsigned value, unsigned count) {
  for (unsigned i = 0; i < count; ++i, ++at) {
    if ((value >> i & 1) != 0) block[at / 8] |= static_cast<unsigned char>(1 << (at % 8));
  }
}

}  // namespace

// Mesa's decoder gives the same half floats, bit for bit, for every
// channel of random blocks of all 14 modes, signed and unsigned.
TEST(Bc6hDecodeTest, RandomBlocksOfEveryModeGiveMesasHalves) {
  const std::string blocks = readFileBytes(VSC2DDS_SOURCE_DIR "/tests/fixtures/bc6h-mesa.blocks");
  ASSERT_EQ(blocks.size(), 256u * 16);
  for (bool signedValues : {true, false}) {
    const std::string mesa = readFileBytes(
        std::string(VSC2DDS_SOURCE_DIR "/tests/fixtures/bc6h-mesa-") +
        (signedValues ? "signed" : "unsigned") + ".half");
    ASSERT_EQ(mesa.size(), 256u * 48 * 2);
    for (unsigned b = 0; b < 256; ++b) {
      std::uint16_t rgb[48];
      decodeBc6hBlock(reinterpret_cast<const unsigned char*>(blocks.data()) + 16 * b, signedValues,
                      rgb);
      for (unsigned k = 0; k < 48; ++k) {
        const std::size_t at = (b * 48 + k) * 2;
        const unsigned theirs = static_cast<unsigned char>(mesa[at]) |
                                static_cast<unsigned char>(mesa[at + 1]) << 8;
        ASSERT_EQ(rgb[k], theirs) << (signedValues ? "signed" : "unsigned") << " block " << b
                                  << " (mode " << b % 14 + 1 << "), texel " << k / 3
                                  << ", channel " << k % 3;
      }
    }
  }
}

// Pillow gives the light clamped to 0..1 in 8 bits, truncated, and its
// interpolation sits up to a half float's step below Direct3D's
// on a few texels (71 of 196,608 channels of random blocks): every channel
// is within that of Pillow's, and each block that is not names its mode.
TEST(Bc6hDecodeTest, RandomUnsignedBlocksOfEveryModeGivePillowsLight) {
  const std::string dds = readFileBytes(VSC2DDS_SOURCE_DIR "/tests/fixtures/bc6h-random.dds");
  const std::string pillow = readFileBytes(VSC2DDS_SOURCE_DIR "/tests/fixtures/bc6h-random.rgb");
  ASSERT_EQ(pillow.size(), 64u * 64 * 3);
  const auto* blocks = reinterpret_cast<const unsigned char*>(dds.data()) + 148;
  unsigned within = 0;
  for (unsigned b = 0; b < 256; ++b) {
    std::uint16_t rgb[48];
    decodeBc6hBlock(blocks + 16 * b, false, rgb);
    for (unsigned t = 0; t < 16; ++t) {
      const unsigned x = (b % 16) * 4 + t % 4, y = (b / 16) * 4 + t / 4;
      for (unsigned c = 0; c < 3; ++c) {
        const double light = std::fmin(1.0, floatOfHalf(rgb[t * 3 + c]));
        const double theirs = static_cast<unsigned char>(pillow[(y * 64 + x) * 3 + c]);
        const double off = light * 255 - theirs;
        ASSERT_TRUE(off > -0.01 && off < 1.2)
            << "block " << b << " (mode " << b % 14 + 1 << "), texel " << t << ", channel " << c
            << ": " << light * 255 << " against Pillow's " << theirs;
        within += off < 1.0 ? 1 : 0;
      }
    }
  }
  EXPECT_GT(within, 256u * 48 * 99 / 100);  // the rest by a half float's step
}

// Mode 11: one subset, endpoints of 10 bits as they are. Signed: w is 0 and
// x is 511 in red (the largest value, 0x7BFF once widened), -511 in green
// (its negation) and -1 in blue ((2^15 + 2^14) / 2^9 = 96 of 2^15, then
// 31/32 of it, 93, negative);
// texel 0's index is 0, every other texel's 15 (the second endpoint).
TEST(Bc6hDecodeTest, SignedEndpointsWidenToHalfFloats) {
  unsigned char block[16] = {};
  unsigned at = 0;
  putBits(block, at, 0x03, 5);
  putBits(block, at, 0, 30);                  // rw, gw, bw
  putBits(block, at, 511, 10);                // rx
  putBits(block, at, 1024 - 511, 10);         // gx
  putBits(block, at, 1023, 10);               // bx
  putBits(block, at, 0, 3);                   // texel 0, the anchor
  for (unsigned t = 1; t < 16; ++t) putBits(block, at, 15, 4);
  ASSERT_EQ(at, 128u);
  std::uint16_t rgb[48];
  decodeBc6hBlock(block, true, rgb);
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[1], 0);
  EXPECT_EQ(rgb[2], 0);
  EXPECT_EQ(rgb[3], 0x7BFF);                    // 65504, the largest half
  EXPECT_EQ(rgb[4], 0xFBFF);                    // -65504
  EXPECT_EQ(rgb[5], 0x8000 | 93);
  // A reserved mode gives 0.
  unsigned char reserved[16] = {0x13};
  decodeBc6hBlock(reserved, false, rgb);
  for (std::uint16_t v : rgb) EXPECT_EQ(v, 0);
}
