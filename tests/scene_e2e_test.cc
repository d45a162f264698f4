// End-to-end tests of scene rewriting through the real executable, full disks included.
#include "run_tool.h"
#include "scene_writer.h"
#include "scratch.h"

using SceneEndToEndTest = ScratchTest;

// Runs one good scene and one bad one in a single call: the bad file puts its message on standard
// error, yet the exit status stays 0 and the good file is still rewritten.
TEST_F(SceneEndToEndTest, RewritesASceneAndReportsEachTextureOnStandardOutput) {
  // The dot in "maps.old/brick" belongs to the folder, so the name has no extension and gains
  // ".dds" instead of being cut at "maps".
  const std::vector<TestMaterial> materials = {
      {"Stone", {"maps/stone.tga", "maps.old/brick"}, 1, 0, 1},
      {"Glass", {"glass.png"}, 0, 0, 2}};
  const std::string remainder = meshLikeBytes(250000, 3);
  writeGzipFile(path("hall.vsc.gz"), sceneContent(2, materials, remainder));
  writeGzipFile(path("bad.vsc.gz"), "not a scene at all");

  const ToolRun run = runTool(folder_, {"hall.vsc.gz", "bad.vsc.gz"}, "\n");
  EXPECT_EQ(run.out,
            "Found VintraskScene version 2.\n"
            "Writing to hall.vsc.gz.dds.vsc.gz\n"
            "Stone: maps/stone.tga --> maps/stone.dds\n"
            "Stone: maps.old/brick --> maps.old/brick.dds\n"
            "Glass: glass.png --> glass.dds\n"
            "Press Enter to Exit!\n");
  EXPECT_EQ(run.err, "Invalid Header found!\n");
  EXPECT_EQ(run.status, 0);
  const std::vector<TestMaterial> rewritten = {
      {"Stone", {"maps/stone.dds", "maps.old/brick.dds"}, 1, 0, 1},
      {"Glass", {"glass.dds"}, 0, 0, 2}};
  EXPECT_EQ(readGzipFile(path("hall.vsc.gz.dds.vsc.gz")),
            sceneContent(2, rewritten, remainder));
  // The exact listing also proves that the bad scene left no output file behind.
  EXPECT_EQ(folderNames(), (std::vector<std::string>{
                               "bad.vsc.gz", "hall.vsc.gz",
                               "hall.vsc.gz.dds.vsc.gz"}));
}

// Version 9 has no material table to rewrite, so 2,000,000 bytes of content head for an output
// that may hold only 200,000.
TEST_F(SceneEndToEndTest, AFullDiskKeepsTheEarlierOutputAndLeavesNoPartialFile) {
  // Mesh data hardly compresses, so the output passes the limit early.
  writeGzipFile(path("hall.vsc.gz"), sceneHeader(9) + meshLikeBytes(2000000, 5));
  // The earlier output must exist before the run, since its unchanged bytes are what show that a
  // failed write does not replace it.
  writeFileBytes(path("hall.vsc.gz.dds.vsc.gz"), "earlier output");
  SKIP_UNLESS_SUPPORTED(withFileSizeLimit(200000));
  const ToolRun run = runTool(folder_, {"hall.vsc.gz"}, "", withFileSizeLimit(200000));
  EXPECT_EQ(run.out,
            "Found VintraskScene version 9.\n"
            "Writing to hall.vsc.gz.dds.vsc.gz\n"
            "File 'hall.vsc.gz.dds.vsc.gz' could not be written!\n"
            "Press Enter to Exit!\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readFileBytes(path("hall.vsc.gz.dds.vsc.gz")), "earlier output");
  EXPECT_EQ(folderNames(), (std::vector<std::string>{
                               "hall.vsc.gz", "hall.vsc.gz.dds.vsc.gz"}));
}
