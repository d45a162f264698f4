// End-to-end tests of the command line: arguments, sniffing, the final wait and the exit status.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "run_tool.h"
#include "scene_writer.h"
#include "scratch.h"

using DriverTest = ScratchTest;

// Each test runs the tool through runTool in its own scratch folder, then compares the captured
// output, the exit status and the files left behind. Inputs are written first, because the
// arguments are paths relative to that folder. Most checks match stdout as a whole, so an extra,
// missing or reordered line fails them. This first case pins the run without arguments: it prints
// the usage without the final prompt, and its exit status of -1 reads as 255 because only the low
// eight bits survive.
TEST_F(DriverTest, WithoutArgumentsPrintsTheUsageAndEndsWithMinusOne) {
  const ToolRun run = runTool(folder_, {}, "");
  EXPECT_EQ(run.out, "Drag and drop vintrask scene onto .exe!\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 255);
}

TEST_F(DriverTest, HandlesEveryArgumentInOrderAndReportsMissingOnes) {
  writeGzipFile(path("a.vsc.gz"), sceneHeader(7) + "a");
  writeGzipFile(path("b.vsc.gz"), sceneHeader(8) + "b");
  // Missing paths stand before and between good ones, so the run must go on after a failure, and
  // the status stays 0 all the same.
  const ToolRun run = runTool(folder_, {"missing", "a.vsc.gz", "gone/x", "b.vsc.gz"}, "");
  EXPECT_EQ(run.out,
            "File 'missing' not found\n"
            "Found VintraskScene version 7.\n"
            "Writing to a.vsc.gz.dds.vsc.gz\n"
            "File 'gone/x' not found\n"
            "Found VintraskScene version 8.\n"
            "Writing to b.vsc.gz.dds.vsc.gz\n"
            "Press Enter to Exit!\n");
  EXPECT_EQ(run.status, 0);
  // The version and the bytes after the header must come through the rewrite unchanged.
  EXPECT_EQ(readGzipFile(path("b.vsc.gz.dds.vsc.gz")), sceneHeader(8) + "b");
}

TEST_F(DriverTest, OnlyTheFirstTwoBytesTellAScene) {
  writeGzipFile(path("x.gz"), sceneHeader(7));
  writeFileBytes(path("two.bin"), "\x1F\x8B");
  writeFileBytes(path("empty.bin"), "");
  writeFileBytes(path("one.bin"), "\x1F");
  writeFileBytes(path("swapped.bin"), std::string("\x8B\x1F", 2) + gzipBytes("x"));
  // The explicit length keeps the zero byte; a plain literal would end there and repeat the
  // one.bin case.
  writeFileBytes(path("half.bin"), std::string("\x1F\x00\x8B", 3));
  const ToolRun run = runTool(
      folder_, {"x.gz", "two.bin", "empty.bin", "one.bin", "swapped.bin", "half.bin"}, "");
  // two.bin adds no line here: it passes the sniff, so its complaint goes to stderr, while the
  // four files after it are still handled.
  EXPECT_EQ(run.out,
            "Found VintraskScene version 7.\n"
            "Writing to x.gz.dds.vsc.gz\n"
            "File 'empty.bin' could not be loaded!\n"
            "File 'one.bin' could not be loaded!\n"
            "File 'swapped.bin' could not be loaded!\n"
            "File 'half.bin' could not be loaded!\n"
            "Press Enter to Exit!\n");
  // A gzip file too short for a scene header is a scene with a bad header.
  EXPECT_EQ(run.err, "Invalid Header found!\n");
  EXPECT_TRUE(fileExists(path("x.gz.dds.vsc.gz")));
  EXPECT_FALSE(fileExists(path("two.bin.dds.vsc.gz")));
}

TEST_F(DriverTest, AnOutputDroppedAgainIsASceneAgainAndRepeatsReplace) {
  writeGzipFile(path("hall.dat"), sceneContent(1, {{"M", {"t.tga"}}}, ""));
  const ToolRun run = runTool(
      folder_, {"hall.dat", "hall.dat", "hall.dat.dds.vsc.gz"}, "");
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = linesOf(run.out);
  // Three scenes give three lines each (found, writing, one texture) and the prompt makes ten. The
  // assertion must stop the test here, since the checks below index into the lines.
  ASSERT_EQ(lines.size(), 10u) << run.out;
  EXPECT_EQ(lines[1], "Writing to hall.dat.dds.vsc.gz");
  EXPECT_EQ(lines[4], "Writing to hall.dat.dds.vsc.gz");
  EXPECT_EQ(lines[7], "Writing to hall.dat.dds.vsc.gz.dds.vsc.gz");
  // The third argument reads what the second run wrote, so its texture already ends in .dds and
  // the name maps to itself.
  EXPECT_EQ(lines[8], "M: t.dds --> t.dds");
  // The repeated hall.dat replaced its output rather than adding a numbered one, and no temporary
  // file is left.
  EXPECT_EQ(folderNames(), (std::vector<std::string>{
                               "hall.dat", "hall.dat.dds.vsc.gz",
                               "hall.dat.dds.vsc.gz.dds.vsc.gz"}));
}

TEST_F(DriverTest, PathsThatCannotBeReadAreReported) {
  SKIP_UNLESS_SUPPORTED(unprivilegedOptions(folder_));
  std::filesystem::create_directory(path("folder"));
  std::vector<std::string> arguments = {"folder"};
  std::string expected = "File 'folder' could not be read!\n";
  writeGzipFile(path("locked.vsc.gz"), sceneHeader(7));
  // Mode 0 is set only after the file is written, as the test itself could no longer open it for
  // writing unless it runs as root.
  ASSERT_EQ(chmod(path("locked.vsc.gz").c_str(), 0), 0);
  arguments.push_back("locked.vsc.gz");
  expected += "File 'locked.vsc.gz' could not be read!\n";
  // Root reads every file whatever its permissions say, so the tool runs as
  // nobody when the tests run as root.
  const ToolOptions options = unprivilegedOptions(folder_);
  // An empty executable means no unprivileged run is possible; the tool is then not started, and
  // the assertion below reports why.
  const ToolRun run = options.executable.empty() ? ToolRun() : runTool(folder_, arguments, "", options);
  // Removed before any assertion can leave the test, so a failure does not leave this folder
  // behind beside the scratch folder.
  std::filesystem::remove_all(folder_ + "-bin");
  ASSERT_FALSE(options.executable.empty()) << "the user nobody cannot reach " << folder_;
  EXPECT_EQ(run.out, expected + "Press Enter to Exit!\n");
  EXPECT_EQ(run.status, 0);
}

TEST_F(DriverTest, TheFinalWaitOnATerminalReadsOnlyAKeyPressedAfterItsPrompt) {
  ToolOptions terminal;
  terminal.onTerminal = true;
  terminal.inputOnTerminal = true;
  SKIP_UNLESS_SUPPORTED(terminal);
  // Enter pressed twice while the tool was busy must not end the wait.
  const ToolRun run = runTool(folder_, {"missing.png"}, "\r\r", terminal);
  EXPECT_EQ(run.status, 0);
  // Had the early key presses been taken as the answer, the tool would have ended without waiting.
  EXPECT_TRUE(run.waitedForEnter) << run.out;
  EXPECT_NE(run.out.find("File 'missing.png' not found"), std::string::npos) << run.out;
  // Piped input is read as it stands: the first newline ends the wait.
  const ToolRun piped = runTool(folder_, {"missing.png"}, "\n\n");
  EXPECT_EQ(piped.out, "File 'missing.png' not found\nPress Enter to Exit!\n");
}
