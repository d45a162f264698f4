// Tests of scene integers: signed 32-bit little-endian, two's complement.
#include "scene/scene_int.h"

#include <cstring>

#include <gtest/gtest.h>

// Checks decodeSceneInt and encodeSceneInt separately against fixed bytes, since a round trip
// alone would miss the same mistake made in both.
TEST(SceneIntTest, DecodesAndEncodesTwosComplementLittleEndian) {
  struct Case {
    unsigned char bytes[4];
    std::int32_t value;
  };
  // The last row takes the negative branch at its limit: ~0x80000000 is 2147483647, negated and
  // less 1.
  const Case cases[] = {
      {{0x00, 0x00, 0x00, 0x00}, 0},
      {{0x02, 0x00, 0x00, 0x00}, 2},
      {{0x78, 0x56, 0x34, 0x12}, 0x12345678},
      {{0xFF, 0xFF, 0xFF, 0x7F}, 2147483647},
      {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
      {{0x00, 0x00, 0x00, 0x80}, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeSceneInt(c.bytes), c.value) << "value " << c.value;
    unsigned char encoded[4] = {};
    encodeSceneInt(c.value, encoded);
    EXPECT_EQ(0, std::memcmp(encoded, c.bytes, 4)) << "value " << c.value;
  }
}
