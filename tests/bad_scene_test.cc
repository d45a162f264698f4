// A table of bad scenes, each its own test: what the tool prints for it and which files it leaves.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "scene/rewrite_scene.h"
#include "scene_writer.h"
#include "scratch.h"

namespace {

// Builds a table of scene files, sound and broken, and runs rewriteScene on each in a scratch
// folder that already holds an earlier output. Field cases change one number of a small
// two-material table in versions 1 and 2; stream cases leave the table alone and damage or regroup
// the gzip bytes around it. Each entry carries the expected printout and result, so the
// parameterized test only compares. A last test cuts one good file at each shorter length and
// expects a refusal that leaves the earlier output as it was.
const std::int32_t MAX = 2147483647;

// Rewritten means true is returned and the output replaced. The other two return false and keep
// the earlier output; Damaged reports on standard output, InvalidHeader on standard error.
enum class Outcome { Rewritten, Damaged, InvalidHeader };

struct BadScene {
  std::string name;
  std::string file;       // the scene file as it lies on disk
  Outcome outcome;
  std::string lines;      // standard output, or how it must begin when damaged
  // Empty for the two refusals, where the output is compared with its earlier bytes instead.
  std::string rewritten;  // the decompressed output of a rewrite
};

// The fields of a two-material table that the cases change. The second
// material is the last, so that records it loses become the remainder.
struct Fields {
  std::int32_t materialCount = 2;
  // Must equal the length of "Stone", which fieldScene writes in full whatever this says; another
  // value shifts where the reader expects all later fields.
  std::int32_t firstNameLength = 5;
  std::int32_t firstTextureCount = 1;
  // The length of firstTexture, kept as a separate field so that a case can make the two disagree.
  std::int32_t firstTextureNameLength = 5;
  std::int32_t lastNameLength = 0;
  std::int32_t lastTextureCount = 1;
  std::int32_t lastTextureNameLength = 0;
  std::string firstTexture = "a.tga";
  std::string lastTexture = "";
};

// How the tool rewrites the sound table: both texture names become DDS
// names, the empty one ".dds".
Fields rewrittenFields() {
  // "a.dds" is as long as "a.tga", so the first length stays 5; only the empty name grows, from 0
  // to 4.
  Fields fields;
  fields.firstTexture = "a.dds";
  fields.lastTextureNameLength = 4;
  fields.lastTexture = ".dds";
  return fields;
}

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages,
// not a dump of the struct's bytes.
void PrintTo(const BadScene& scene, std::ostream* os) { *os << scene.name; }

// The bytes between a material's name and its texture count. Version 1 has a fixed 68 and ignores
// the flags. Otherwise each nonzero flag is followed by a block of its own: flags 0 and 0 give
// 32+1+1 = 34 bytes, flags 255 and 2 give 32+1+20+1+16 = 70.
std::string blocks(int version, unsigned char flag1, unsigned char flag2) {
  if (version == 1) return std::string(68, '\x11');
  std::string bytes = std::string(32, '\x22') + static_cast<char>(flag1);
  if (flag1 != 0) bytes += std::string(20, '\x33');
  bytes += static_cast<char>(flag2);
  if (flag2 != 0) bytes += std::string(16, '\x44');
  return bytes;
}

// A scene of two materials, Stone with the texture a.tga and one without a
// name that has one texture without a name, and a remainder; the last
// material's flags are 255 and 2.
std::string fieldScene(int version, const Fields& f) {
  return sceneHeader(version) + sceneInt(f.materialCount) +
         sceneInt(f.firstNameLength) + "Stone" + blocks(version, 0, 0) +
         sceneInt(f.firstTextureCount) + sceneInt(f.firstTextureNameLength) +
         f.firstTexture + sceneInt(f.lastNameLength) + blocks(version, 255, 2) +
         sceneInt(f.lastTextureCount) + sceneInt(f.lastTextureNameLength) +
         f.lastTexture + "REMAINDER";
}

const char INPUT[] = "scene.vsc.gz";
const char OUTPUT[] = "scene.vsc.gz.dds.vsc.gz";

// What is printed once the version is known and before any texture line, so damaged scenes start
// with it too.
std::string headerLines(std::int32_t version) {
  return "Found VintraskScene version " + std::to_string(version) +
         ".\nWriting to " + OUTPUT + "\n";
}

// The version goes into each name because the same cases are added for both versions and test
// names must be unique.
void addFieldCases(int version, std::vector<BadScene>& cases) {
  const std::string v = "V" + std::to_string(version);
  const std::string both = "Stone: a.tga --> a.dds\n:  --> .dds\n";
  const std::string damaged = std::string("File '") + INPUT + "' is damaged!\n";
  // Adds a case that differs from the sound table in one field, picked by a pointer to member. The
  // rewritten scene keeps the changed value; firstRewritten says whether the first texture was
  // reached and renamed. No case here expects the last texture renamed, since the rewrites that
  // use this helper never get to it.
  auto with = [&](const char* name, std::int32_t Fields::*field, std::int32_t value,
                  Outcome outcome, std::string lines, bool firstRewritten) {
    Fields fields;
    fields.*field = value;
    Fields expected = fields;
    if (firstRewritten) expected.firstTexture = "a.dds";
    cases.push_back({v + name, gzipBytes(fieldScene(version, fields)), outcome,
                     headerLines(version) + lines,
                     outcome == Outcome::Rewritten ? fieldScene(version, expected) : ""});
  };
  cases.push_back({v + "Sound", gzipBytes(fieldScene(version, {})), Outcome::Rewritten,
                   headerLines(version) + both, fieldScene(version, rewrittenFields())});
  // A negative count acts like zero: no material is read, and the whole table passes through
  // unchanged as remainder.
  with("MaterialCountMinusOne", &Fields::materialCount, -1, Outcome::Rewritten, "", false);
  with("MaterialCountZero", &Fields::materialCount, 0, Outcome::Rewritten, "", false);
  // After both real materials, the third takes the letters "REMA" as its name length, over a
  // billion in either byte order, and runs past the end.
  with("MaterialCountMax", &Fields::materialCount, MAX, Outcome::Damaged, both, false);
  // Unlike a negative count, a negative length is refused, and before any texture line is printed.
  with("FirstNameLengthMinusOne", &Fields::firstNameLength, -1, Outcome::Damaged, "", false);
  with("FirstNameLengthMax", &Fields::firstNameLength, MAX, Outcome::Damaged, "", false);
  // The first material keeps taking textures from what follows: the last material's name length 0
  // reads as an empty texture name, hence the second line. The next length comes from the filler
  // bytes, 0x22222222 in version 2, far more than the file holds.
  with("FirstTextureCountMax", &Fields::firstTextureCount, MAX, Outcome::Damaged,
       "Stone: a.tga --> a.dds\nStone:  --> .dds\n", false);
  with("FirstTextureNameLengthMinusOne", &Fields::firstTextureNameLength, -1,
       Outcome::Damaged, "", false);
  with("FirstTextureNameLengthMax", &Fields::firstTextureNameLength, MAX,
       Outcome::Damaged, "", false);
  // The first material's line is out before the last one's name is read, so it stays in the output
  // although the scene is refused.
  with("LastNameLengthMinusOne", &Fields::lastNameLength, -1, Outcome::Damaged,
       "Stone: a.tga --> a.dds\n", false);
  with("LastNameLengthMax", &Fields::lastNameLength, MAX, Outcome::Damaged,
       "Stone: a.tga --> a.dds\n", false);
  // With no texture read for the last material, its name length 0 and "REMAINDER" are copied as
  // they stand; only the first texture changes.
  with("LastTextureCountMinusOne", &Fields::lastTextureCount, -1, Outcome::Rewritten,
       "Stone: a.tga --> a.dds\n", true);
  with("LastTextureCountZero", &Fields::lastTextureCount, 0, Outcome::Rewritten,
       "Stone: a.tga --> a.dds\n", true);
  with("LastTextureCountMax", &Fields::lastTextureCount, MAX, Outcome::Damaged, both,
       false);
  // A texture's line needs its whole name, so the last material prints nothing here.
  with("LastTextureNameLengthMinusOne", &Fields::lastTextureNameLength, -1,
       Outcome::Damaged, "Stone: a.tga --> a.dds\n", false);
  with("LastTextureNameLengthMax", &Fields::lastTextureNameLength, MAX,
       Outcome::Damaged, "Stone: a.tga --> a.dds\n", false);
}

void addStreamCases(std::vector<BadScene>& cases) {
  // A long remainder puts the middle of the compressed data far behind the
  // table, so that the table's lines come before the damage is found.
  const std::string content = fieldScene(2, {}) + meshLikeBytes(300000, 4);
  // Both calls of meshLikeBytes must give the same bytes, or the rewrites below could not match.
  const std::string rewritten = fieldScene(2, rewrittenFields()) + meshLikeBytes(300000, 4);
  const std::string good = gzipBytes(content);
  const std::string lines = headerLines(2) + "Stone: a.tga --> a.dds\n:  --> .dds\n";
  // Returns a copy of the good file with the given bits of one byte inverted; the original stays
  // intact for the other cases.
  auto flipped = [&](std::size_t at, char bits) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ bits);
    return bytes;
  };
  const std::size_t middle = good.size() / 2;
  cases.push_back({"CutInTheMiddle", good.substr(0, middle), Outcome::Damaged, lines, ""});
  // A gzip member ends in 8 bytes, the CRC and then the length. Here all the data can be
  // decompressed, yet the missing trailer must still count as damage.
  cases.push_back({"CutBeforeTheTrailer", good.substr(0, good.size() - 8),
                   Outcome::Damaged, lines, ""});
  cases.push_back({"CutInsideTheTrailer", good.substr(0, good.size() - 3),
                   Outcome::Damaged, lines, ""});
  // Whether the changed byte breaks the decompression itself or just alters its result, the CRC
  // stands behind it.
  cases.push_back({"CorruptBlock", flipped(middle, 0x5A), Outcome::Damaged, lines, ""});
  cases.push_back({"BadCrc", flipped(good.size() - 8, 1), Outcome::Damaged, lines, ""});
  // The last byte is the highest of the length, so flipping its lowest bit puts the length off by
  // 16777216.
  cases.push_back({"BadLengthTrailer", flipped(good.size() - 1, 1), Outcome::Damaged,
                   lines, ""});
  // The first member is complete and holds the whole scene, but a started second one must be
  // complete as well.
  cases.push_back({"SecondMemberCutShort", good + gzipBytes("more").substr(0, 15),
                   Outcome::Damaged, lines, ""});
  // Bytes after the last member are no gzip data and not the scene's: zlib
  // ignores them, as gzip -d does.
  cases.push_back({"TrailingGarbage", good + "garbage after the member",
                   Outcome::Rewritten, lines, rewritten});
  // Members decompress to one continuous stream, so a split after 30 bytes must not show in the
  // result.
  cases.push_back({"TwoMembers",
                   gzipBytes(content.substr(0, 30)) + gzipBytes(content.substr(30)),
                   Outcome::Rewritten, lines, rewritten});
  // The 10 bytes of a gzip header yield no scene bytes, so this fails at the scene header and not
  // as damage, like the empty member below.
  cases.push_back({"GzipHeaderOnly", good.substr(0, 10), Outcome::InvalidHeader, "", ""});
  cases.push_back({"EmptyMember", gzipBytes(""), Outcome::InvalidHeader, "", ""});
  // The lowest version is written as a subtraction because 2147483648 does not fit an int before
  // the minus applies. What follows the header is copied untouched.
  cases.push_back({"VersionMin", gzipBytes(sceneHeader(-2147483647 - 1) + "table?"),
                   Outcome::Rewritten, headerLines(-2147483647 - 1),
                   sceneHeader(-2147483647 - 1) + "table?"});
}

std::vector<BadScene> badScenes() {
  std::vector<BadScene> cases;
  addFieldCases(1, cases);
  addFieldCases(2, cases);
  addStreamCases(cases);
  return cases;
}

}  // namespace

class BadSceneTest : public ScratchTest, public ::testing::WithParamInterface<BadScene> {};

// Runs one table entry. The output exists beforehand, so a refusal must leave it byte for byte and
// a rewrite must replace it.
TEST_P(BadSceneTest, PrintsItsLineAndLeavesTheRightFiles) {
  const BadScene& scene = GetParam();
  writeFileBytes(path(INPUT), scene.file);
  writeFileBytes(path(OUTPUT), "earlier output");

  // Relative paths, as the tool's lines show them when dropped in place.
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const bool result = rewriteScene(INPUT, OUTPUT);
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The working directory belongs to the whole process, so it is put back before the checks and
  // later tests.
  std::filesystem::current_path(here);

  // Exactly these two names: a temporary file left behind fails the test, whatever the outcome.
  EXPECT_EQ(folderNames(), (std::vector<std::string>{INPUT, OUTPUT}));
  switch (scene.outcome) {
    case Outcome::Rewritten:
      EXPECT_TRUE(result);
      EXPECT_EQ(out, scene.lines);
      EXPECT_EQ(err, "");
      EXPECT_EQ(readGzipFile(path(OUTPUT)), scene.rewritten);
      break;
    case Outcome::Damaged:
      EXPECT_FALSE(result);
      EXPECT_EQ(out.substr(0, scene.lines.size()), scene.lines);
      // After the expected beginning only the damage line may follow, so an extra texture line
      // fails here.
      EXPECT_EQ(out.substr(scene.lines.size()),
                std::string("File '") + INPUT + "' is damaged!\n");
      EXPECT_EQ(err, "");
      EXPECT_EQ(readFileBytes(path(OUTPUT)), "earlier output");
      break;
    case Outcome::InvalidHeader:
      EXPECT_FALSE(result);
      EXPECT_EQ(out, "");
      EXPECT_EQ(err, "Invalid Header found!\n");
      EXPECT_EQ(readFileBytes(path(OUTPUT)), "earlier output");
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadSceneTest, ::testing::ValuesIn(badScenes()),
                         [](const ::testing::TestParamInfo<BadScene>& info) {
                           // Becomes part of the test's name, so it must be unique and hold only
                           // letters, digits or underscores.
                           return info.param.name;
                         });

using TruncatedSceneTest = ScratchTest;

// Goes from the empty file to one byte short of the whole. Short cuts may fail at the scene header
// and later ones as damage; where one turns into the other is left open.
TEST_F(TruncatedSceneTest, EveryCutOfTheFileIsRefusedAndWritesNothing) {
  const std::string good = gzipBytes(fieldScene(2, {}));
  writeFileBytes(path(OUTPUT), "earlier output");
  for (std::size_t length = 0; length < good.size(); ++length) {
    writeFileBytes(path(INPUT), good.substr(0, length));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const bool result = rewriteScene(path(INPUT), path(OUTPUT));
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(result) << "cut to " << length << " bytes";
    // Only the last 12 characters are compared, as texture lines and the full path may come before
    // them; the size check keeps the subtraction from wrapping.
    const bool damaged = out.size() >= 12 && out.substr(out.size() - 12) == "is damaged!\n";
    EXPECT_TRUE(damaged || (out.empty() && err == "Invalid Header found!\n"))
        << "cut to " << length << " bytes: " << out << err;
    EXPECT_EQ(readFileBytes(path(OUTPUT)), "earlier output") << "cut to " << length;
    EXPECT_EQ(folderNames().size(), 2u) << "cut to " << length;
  }
}
