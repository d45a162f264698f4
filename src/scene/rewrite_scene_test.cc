// Tests of scene rewriting on real gzip files: headers, material tables, the remainder and every way a scene or its output can fail.
#include "scene/rewrite_scene.h"

#include <filesystem>

#include "scene_writer.h"
#include "scratch.h"

namespace {

// Runs rewriteScene on gzip files built in a scratch folder and compares its result, its console
// text and the decompressed output with what is expected. Scenes made from storedMaterials should
// come out as rewrittenMaterials and print STORED_MATERIAL_LINES, so these three must change
// together. The refusal tests first put "earlier output" at the output path and then check that it
// survives. The folder listing shows whether a temporary file was left behind.
struct Rewrite {
  bool result;
  std::string out;
  std::string err;
};

// Both captures end before the return, since googletest allows only one capture per stream at a
// time and many tests call this in a loop.
Rewrite rewrite(const std::string& input, const std::string& output) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const bool result = rewriteScene(input, output);
  const std::string err = ::testing::internal::GetCapturedStderr();
  return {result, ::testing::internal::GetCapturedStdout(), err};
}

// These two lines come before any material line or write error, so they also appear when the
// output cannot be created.
std::string header_lines(int version, const std::string& output) {
  return "Found VintraskScene version " + std::to_string(version) + ".\n" +
         "Writing to " + output + "\n";
}

// Materials with the names a table can hold, as stored and as rewritten.
std::vector<TestMaterial> storedMaterials() {
  // Names with an embedded NUL need the explicit length, because a plain literal would end at the
  // NUL: "a\0junk.tga" is 10 bytes here, not 1.
  return {
      {"Stone", {"maps/stone.tga", "brick", "BRICK.TGA", "maps.old/brick"}, 0, 0, 1},
      {"Empty", {}, 1, 0, 2},
      {std::string("Gl\0ass", 6),
       {std::string("brick.tga\0", 10), std::string("a\0junk.tga", 10), "",
        std::string("\0x", 2), "done.dds"},
       0, 1, 3},
      {"", {"a.b.tga", "stone."}, 255, 2, 4},
  };
}

std::vector<TestMaterial> rewrittenMaterials() {
  std::vector<TestMaterial> materials = storedMaterials();
  // The last suffix goes, a dot in a folder name is no suffix, and a name ends at its first NUL:
  // "a\0junk.tga" becomes "a.dds" and "\0x" becomes ".dds". Material 1 has no textures and stays
  // as stored.
  materials[0].textures = {"maps/stone.dds", "brick.dds", "BRICK.dds", "maps.old/brick.dds"};
  materials[2].textures = {"brick.dds", "a.dds", ".dds", ".dds", "done.dds"};
  materials[3].textures = {"a.b.dds", "stone.dds"};
  return materials;
}

// One line per texture record in table order, 4 + 5 + 2 = 11, and none for "Empty". The name
// "Gl\0ass" prints as "Gl" although all six of its bytes are copied to the output.
const char STORED_MATERIAL_LINES[] =
    "Stone: maps/stone.tga --> maps/stone.dds\n"
    "Stone: brick --> brick.dds\n"
    "Stone: BRICK.TGA --> BRICK.dds\n"
    "Stone: maps.old/brick --> maps.old/brick.dds\n"
    "Gl: brick.tga --> brick.dds\n"
    "Gl: a --> a.dds\n"
    "Gl:  --> .dds\n"
    "Gl:  --> .dds\n"
    "Gl: done.dds --> done.dds\n"
    ": a.b.tga --> a.b.dds\n"
    ": stone. --> stone.dds\n";

}  // namespace

class RewriteSceneTest : public ScratchTest {
 protected:
  std::string input() const { return path("hall.vsc.gz"); }
  std::string output() const { return path("hall.vsc.gz.dds.vsc.gz"); }

  // Checks the outcome of a scene that must not be rewritten: its line, no
  // new output and an earlier output exactly as it was.
  void expectRefused(const Rewrite& run, const std::string& lastLine,
                     const std::string& what) {
    EXPECT_FALSE(run.result) << what;
    // Without this check a shorter output would make the subtraction wrap around and substr throw.
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_GE(run.out.size(), lastLine.size()) << what;
    EXPECT_EQ(run.out.substr(run.out.size() - lastLine.size()), lastLine)
        << what;
    EXPECT_EQ(readFileBytes(output()), "earlier output") << what;
    EXPECT_EQ(folderNames(),
              (std::vector<std::string>{"hall.vsc.gz", "hall.vsc.gz.dds.vsc.gz"}))
        << what;
  }
};

// The parameter is the scene version, so both table layouts face the same expectations.
class MaterialTableTest : public RewriteSceneTest,
                          public ::testing::WithParamInterface<int> {};

TEST_P(MaterialTableTest, RewritesEveryTextureRecordAndCopiesAllElse) {
  const int version = GetParam();
  const std::string remainder = meshLikeBytes(5000, 9);
  writeGzipFile(input(), sceneContent(version, storedMaterials(), remainder));

  const Rewrite run = rewrite(input(), output());
  EXPECT_TRUE(run.result);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, header_lines(version, output()) + STORED_MATERIAL_LINES);
  EXPECT_EQ(readGzipFile(output()),
            sceneContent(version, rewrittenMaterials(), remainder));
}

TEST_P(MaterialTableTest, RewritingARewrittenSceneReproducesIt) {
  const int version = GetParam();
  // Names already ending in .dds map to themselves, so a second pass changes nothing. The
  // decompressed contents are compared, not the gzip bytes.
  writeGzipFile(input(), sceneContent(version, rewrittenMaterials(), "tail"));
  ASSERT_TRUE(rewrite(input(), output()).result);
  EXPECT_EQ(readGzipFile(output()), readGzipFile(input()));
}

TEST_P(MaterialTableTest, CountsOfZeroOrLessHoldNoRecords) {
  const int version = GetParam();
  // The last value is the smallest 32-bit integer, written as a difference because 2147483648 does
  // not fit an int. "rest" must then be copied as the remainder, not read as a record.
  for (const std::int32_t count : {0, -1, -2147483647 - 1}) {
    const std::string content = sceneHeader(version) + sceneInt(count) + "rest";
    writeGzipFile(input(), content);
    const Rewrite run = rewrite(input(), output());
    EXPECT_TRUE(run.result) << "count " << count;
    EXPECT_EQ(run.out, header_lines(version, output())) << "count " << count;
    EXPECT_EQ(readGzipFile(output()), content) << "count " << count;
  }
  // A material without textures is still a record to be copied, but it prints no line.
  TestMaterial material = {"Bare", {}, 1, 1, 5};
  const std::string content = sceneContent(version, {material}, "rest");
  writeGzipFile(input(), content);
  EXPECT_EQ(rewrite(input(), output()).out, header_lines(version, output()));
  EXPECT_EQ(readGzipFile(output()), content);
}

TEST_P(MaterialTableTest, EveryEndInsideTheTableIsDamage) {
  const int version = GetParam();
  const std::string whole = sceneContent(version, storedMaterials(), "");
  writeFileBytes(output(), "earlier output");
  // 17 bytes are the 13 of the signature and the 4 of the version; anything shorter would fail as
  // an invalid header instead. The full length is left out because a table with an empty remainder
  // is a valid scene. Each cut is a complete gzip file, so the damage shows only as a read that
  // runs out of data.
  for (std::size_t length = 17; length < whole.size(); ++length) {
    writeGzipFile(input(), whole.substr(0, length));
    expectRefused(rewrite(input(), output()),
                  "File '" + input() + "' is damaged!\n",
                  "content cut to " + std::to_string(length) + " bytes");
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, MaterialTableTest, ::testing::Values(1, 2));

TEST_F(RewriteSceneTest, OtherVersionsAreCopiedWhole) {
  // A table full of texture names shows that other versions are not parsed: no material line
  // appears and the names stay as stored.
  const std::string table = materialTable(1, storedMaterials());
  for (const std::int32_t version : {7, -1, 0, 3, -2147483647 - 1}) {
    const std::string content = sceneHeader(version) + table;
    writeGzipFile(input(), content);
    const Rewrite run = rewrite(input(), output());
    EXPECT_TRUE(run.result) << "version " << version;
    EXPECT_EQ(run.out, header_lines(version, output())) << "version " << version;
    EXPECT_EQ(readGzipFile(output()), content) << "version " << version;
  }
  // With nothing after the version, the first chunk read delivers 0 bytes and the copy ends at
  // once.
  writeGzipFile(input(), sceneHeader(-1));
  EXPECT_EQ(rewrite(input(), output()).out,
            "Found VintraskScene version -1.\nWriting to " + output() + "\n");
  EXPECT_EQ(readGzipFile(output()), sceneHeader(-1));
}

TEST_F(RewriteSceneTest, RemaindersOfEverySizeAroundTheChunkArriveWhole) {
  // A remainder of exactly 102400 bytes fills one chunk, so the copy loop must read again and get
  // 0 before it stops; 102401 leaves a last read of 1 byte.
  for (const std::size_t size :
       {std::size_t(0), std::size_t(1), std::size_t(COPY_CHUNK_SIZE - 1),
        std::size_t(COPY_CHUNK_SIZE), std::size_t(COPY_CHUNK_SIZE + 1),
        std::size_t(3 * COPY_CHUNK_SIZE)}) {
    const std::string content =
        sceneContent(2, storedMaterials(), meshLikeBytes(size, unsigned(size)));
    writeGzipFile(input(), content);
    EXPECT_TRUE(rewrite(input(), output()).result) << "remainder " << size;
    EXPECT_EQ(readGzipFile(output()),
              sceneContent(2, rewrittenMaterials(), meshLikeBytes(size, unsigned(size))))
        << "remainder " << size;
  }
}

TEST_F(RewriteSceneTest, ReadsSceneSpreadOverSeveralGzipMembers) {
  const std::string content = sceneContent(1, storedMaterials(), "remainder");
  // Byte 40 lies inside the material table, so reading has to continue across the border between
  // the two members.
  writeFileBytes(input(), gzipBytes(content.substr(0, 40)) +
                              gzipBytes(content.substr(40)));
  EXPECT_TRUE(rewrite(input(), output()).result);
  EXPECT_EQ(readGzipFile(output()),
            sceneContent(1, rewrittenMaterials(), "remainder"));
}

TEST_F(RewriteSceneTest, InvalidHeadersWriteNothing) {
  const std::string magic = "v1ntr45km0d3l";
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"empty member", ""},
      {"12 signature bytes", magic.substr(0, 12)},
      {"signature alone", magic},
      {"3 version bytes", magic + std::string(3, '\1')},
      {"last signature byte differs", "v1ntr45km0d3L" + sceneInt(1)},
      {"not a scene", "just some gzip-compressed text"},
  };
  writeFileBytes(output(), "earlier output");
  for (const auto& c : cases) {
    writeGzipFile(input(), c.content);
    const Rewrite run = rewrite(input(), output());
    EXPECT_FALSE(run.result) << c.what;
    // Nothing is printed to standard output because the version line comes only after a valid
    // header.
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(run.err, "Invalid Header found!\n") << c.what;
    EXPECT_EQ(readFileBytes(output()), "earlier output") << c.what;
  }
  // Bytes that only begin like gzip, and a gzip stream cut inside its header.
  for (const std::string& bytes :
       {std::string("\x1F\x8B garbage that is no deflate stream"),
        gzipBytes(sceneContent(1, storedMaterials(), "")).substr(0, 12)}) {
    writeFileBytes(input(), bytes);
    const Rewrite run = rewrite(input(), output());
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.err, "Invalid Header found!\n");
  }
  // The header is checked before the temporary file is created, so no refused input may add a name
  // here.
  EXPECT_EQ(folderNames(),
            (std::vector<std::string>{"hall.vsc.gz", "hall.vsc.gz.dds.vsc.gz"}));
}

TEST_F(RewriteSceneTest, ReplacesAnEarlierOutput) {
  writeFileBytes(output(), "earlier output");
  writeGzipFile(input(), sceneContent(2, storedMaterials(), "tail"));
  EXPECT_TRUE(rewrite(input(), output()).result);
  EXPECT_EQ(readGzipFile(output()), sceneContent(2, rewrittenMaterials(), "tail"));
  EXPECT_EQ(folderNames(),
            (std::vector<std::string>{"hall.vsc.gz", "hall.vsc.gz.dds.vsc.gz"}));
}

TEST_F(RewriteSceneTest, AnOutputThatCannotBeWrittenIsReported) {
  writeGzipFile(input(), sceneContent(1, storedMaterials(), "tail"));

  // Creating the temporary file fails here before the table is read, so no material lines are
  // expected.
  const std::string missing = path("no such folder/hall.vsc.gz.dds.vsc.gz");
  Rewrite run = rewrite(input(), missing);
  EXPECT_FALSE(run.result);
  EXPECT_EQ(run.out, header_lines(1, missing) + "File '" + missing +
                         "' could not be written!\n");

  // A folder in the output's place cannot be replaced by the new scene.
  std::filesystem::create_directory(output());
  // Here the whole scene is rewritten first and only the final replacement fails, which is why the
  // material lines precede the error.
  writeFileBytes(output() + "/inside", "kept");
  run = rewrite(input(), output());
  EXPECT_FALSE(run.result);
  EXPECT_EQ(run.out, header_lines(1, output()) + STORED_MATERIAL_LINES +
                         "File '" + output() + "' could not be written!\n");
  EXPECT_EQ(readFileBytes(output() + "/inside"), "kept");
  EXPECT_EQ(folderNames(),
            (std::vector<std::string>{"hall.vsc.gz", "hall.vsc.gz.dds.vsc.gz"}));
}
