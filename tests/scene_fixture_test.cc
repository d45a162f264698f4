// Version 1 and 2 scenes written out byte by byte from the format table, and their rewrites written out by hand.
#include <cctype>
#include <string>

#include "run_tool.h"
#include "scratch.h"

namespace {

// The bytes of `hex`: pairs of hex digits; spaces, line ends and comments
// from "#" to the end of the line are skipped.
std::string fromHex(const std::string& hex) {
  // `high` holds the first digit of a pair, or -1 when none is waiting: "4F" stores 4, then
  // appends 4 * 16 + 15 = 79. A digit left without a partner at the end is dropped.
  std::string bytes;
  int high = -1;
  bool comment = false;
  for (const char c : hex) {
    if (c == '\n') comment = false;
    // Comments must be skipped before the digit test, because their words contain hex letters such
    // as the "a" in "signature". The flag lasts until a line end, so each table constant has to
    // end in "\n"; otherwise its last comment would swallow the start of the constant joined after
    // it.
    if (c == '#') comment = true;
    if (comment || !std::isxdigit(static_cast<unsigned char>(c))) continue;
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    if (high < 0) {
      high = digit;
    } else {
      bytes += static_cast<char>(high * 16 + digit);
      high = -1;
    }
  }
  return bytes;
}

const char HEADER_V1[] =
    "76 31 6E 74 72 34 35 6B 6D 30 64 33 6C  # signature v1ntr45km0d3l\n"
    "01 00 00 00                             # version 1\n";
const char HEADER_V2[] =
    "76 31 6E 74 72 34 35 6B 6D 30 64 33 6C  # signature v1ntr45km0d3l\n"
    "02 00 00 00                             # version 2\n";

// The first material of both tables: a name with a zero byte inside.
const char STONE_NAME[] =
    "02 00 00 00                             # materialCount 2\n"
    "07 00 00 00                             # nameLength 7\n"
    "53 74 6F 6E 65 00 78                    # Stone, a zero byte, x\n";
const char V1_STONE_BLOCKS[] =
    "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F  # rawBlock1\n"
    "20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F  # rawBlock2\n"
    "30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F  # rawBlock3\n"
    "40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F  # rawBlock4\n"
    "50 51 52 53                                      # rawValue\n";
// The first flag is 02 rather than 01, so the test also covers a set flag with another nonzero
// value, which the rewrite must keep as it is. Each set flag is followed by its own data, 16 + 4
// bytes for the first and 16 for the second.
const char V2_STONE_BLOCKS[] =
    "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F  # rawBlock1\n"
    "20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F  # rawBlock2\n"
    "02                                               # optionalFlag1, set\n"
    "30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F  # optionalBlock1\n"
    "40 41 42 43                                      # optionalValue1\n"
    "01                                               # optionalFlag2, set\n"
    "50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F  # optionalBlock2\n";
const char STONE_TEXTURES_IN[] =
    "01 00 00 00                             # textureCount 1\n"
    "0E 00 00 00                             # textureNameLength 14\n"
    "6D 61 70 73 2E 6F 6C 64 2F 62 72 69 63 6B  # maps.old/brick\n";
// Appending ".dds" to a name without an extension grows it from 14 to 18 bytes, so the length
// field changes from 0E to 12 along with the text.
const char STONE_TEXTURES_OUT[] =
    "01 00 00 00                             # textureCount 1\n"
    "12 00 00 00                             # 18\n"
    "6D 61 70 73 2E 6F 6C 64 2F 62 72 69 63 6B 2E 64 64 73  # maps.old/brick.dds\n";

const char WOOD_NAME[] =
    "04 00 00 00                             # nameLength 4\n"
    "57 6F 6F 64                             # Wood\n";
const char V1_WOOD_BLOCKS[] =
    "A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF  # rawBlock1\n"
    "B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 BA BB BC BD BE BF  # rawBlock2\n"
    "C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB CC CD CE CF  # rawBlock3\n"
    "D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF  # rawBlock4\n"
    "E0 E1 E2 E3                                      # rawValue\n";
// A clear flag takes one byte and nothing follows it, so this record has 32 + 2 = 34 bytes of
// blocks where the first material has 70.
const char V2_WOOD_BLOCKS[] =
    "A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF  # rawBlock1\n"
    "B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 BA BB BC BD BE BF  # rawBlock2\n"
    "00                                               # optionalFlag1, clear\n"
    "00                                               # optionalFlag2, clear\n";
// The second stored name is 8 + 1 + 2 = 11 bytes long and goes on after its zero byte.
const char WOOD_TEXTURES_IN[] =
    "02 00 00 00                             # textureCount 2\n"
    "08 00 00 00 77 6F 6F 64 2E 74 67 61     # 8, wood.tga\n"
    "0B 00 00 00 62 61 72 6B 2E 70 6E 67 00 7A 7A  # 11, bark.png, a zero byte, zz\n";
// The name is cut at its zero byte before the extension is replaced, so the stored length falls
// from 11 to 8. Material names are not cut: STONE_NAME goes unchanged into both the input and the
// expected output.
const char WOOD_TEXTURES_OUT[] =
    "02 00 00 00                             # textureCount 2\n"
    "08 00 00 00 77 6F 6F 64 2E 64 64 73     # 8, wood.dds\n"
    "08 00 00 00 62 61 72 6B 2E 64 64 73     # 8, bark.dds\n";

// These bytes follow the last material and must come through unchanged, which shows that the tool
// found the exact end of the table.
const char REMAINDER[] = "45 4E 44 21  # END!\n";

}  // namespace

using SceneFixtureTest = ScratchTest;

// Input and expected output are both built from hand-written bytes and not by the scene writer, so
// a layout mistake shared by that writer and the tool would still show here.
TEST_F(SceneFixtureTest, TablesWrittenByteByByteAreRewrittenToTheBytesWrittenByHand) {
  // Within a version the two strings differ only in their texture blocks; every other constant is
  // reused, so any other changed byte fails the comparison.
  const struct {
    int version;
    std::string in, out;
  } cases[] = {
      {1,
       fromHex(std::string(HEADER_V1) + STONE_NAME + V1_STONE_BLOCKS + STONE_TEXTURES_IN +
               WOOD_NAME + V1_WOOD_BLOCKS + WOOD_TEXTURES_IN + REMAINDER),
       fromHex(std::string(HEADER_V1) + STONE_NAME + V1_STONE_BLOCKS + STONE_TEXTURES_OUT +
               WOOD_NAME + V1_WOOD_BLOCKS + WOOD_TEXTURES_OUT + REMAINDER)},
      {2,
       fromHex(std::string(HEADER_V2) + STONE_NAME + V2_STONE_BLOCKS + STONE_TEXTURES_IN +
               WOOD_NAME + V2_WOOD_BLOCKS + WOOD_TEXTURES_IN + REMAINDER),
       fromHex(std::string(HEADER_V2) + STONE_NAME + V2_STONE_BLOCKS + STONE_TEXTURES_OUT +
               WOOD_NAME + V2_WOOD_BLOCKS + WOOD_TEXTURES_OUT + REMAINDER)},
  };
  // The sizes the format table gives: a check on the fixtures themselves.
  ASSERT_EQ(cases[0].in.size(), 17u + 4 + 4 + 7 + 68 + 4 + 4 + 14 + 4 + 4 + 68 + 4 + 12 + 15 + 4);
  // Only the block sizes differ from version 1: 32 + 1 + 20 + 1 + 16 = 70 for the first material
  // and 32 + 1 + 1 = 34 for the second, in place of 68 each.
  ASSERT_EQ(cases[1].in.size(), 17u + 4 + 4 + 7 + 70 + 4 + 4 + 14 + 4 + 4 + 34 + 4 + 12 + 15 + 4);
  // Both versions use the same file names, so the second run finds the first run's output in place
  // and has to replace it.
  for (const auto& c : cases) {
    writeGzipFile(path("hall.vsc.gz"), c.in);
    const ToolRun run = runTool(folder_, {"hall.vsc.gz"}, "");
    EXPECT_EQ(run.out, "Found VintraskScene version " + std::to_string(c.version) + ".\n"
                       "Writing to hall.vsc.gz.dds.vsc.gz\n"
                       "Stone: maps.old/brick --> maps.old/brick.dds\n"
                       "Wood: wood.tga --> wood.dds\n"
                       "Wood: bark.png --> bark.dds\n"
                       "Press Enter to Exit!\n")
        << "version " << c.version;
    EXPECT_EQ(readGzipFile(path("hall.vsc.gz.dds.vsc.gz")), c.out) << "version " << c.version;
  }
}
