// End-to-end tests of the progress line of long scene rewrites and texture conversions: on a terminal it comes and goes, elsewhere nothing changes.
#include <string>
#include <vector>

#include "dds_writer.h"
#include "run_tool.h"
#include "scene_writer.h"
#include "scratch.h"

namespace {

// What a terminal shows after `received`: a carriage return goes back to the
// first column, later characters overwrite earlier ones, and a line feed
// ends the line. Trailing spaces are dropped, as no one sees them.
std::string screenOf(const std::string& received) {
  std::vector<std::string> lines(1);
  std::size_t column = 0;
  for (const char c : received) {
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      lines.emplace_back();
      column = 0;
    } else {
      std::string& line = lines.back();
      if (line.size() <= column) line.resize(column + 1, ' ');
      line[column++] = c;
    }
  }
  std::string screen;
  for (std::string& line : lines) {
    line.erase(line.find_last_not_of(' ') + 1);
    screen += line + "\n";
  }
  screen.pop_back();  // the line the cursor ended on
  return screen;
}

}  // namespace

using ProgressTest = ScratchTest;

TEST_F(ProgressTest, ALongRewriteShowsItsLineOnATerminalAndLeavesOnlyItsOwnLines) {
  ToolOptions onTerminal;
  onTerminal.onTerminal = true;
  SKIP_UNLESS_SUPPORTED(onTerminal);
  // A material name that takes seconds to copy (its text ends at the zero
  // byte), so that the line shows before the material's texture lines, then
  // a remainder that takes seconds more.
  // Mesh-like bytes compress as slowly as real scenes do.
  const std::string name = std::string("Stone\0", 6) + meshLikeBytes(14 << 20, 3);
  // A name longer than a console row: the line must still fit one row.
  const std::string scene = "great_hall_of_the_mountain_king_with_every_prop_and_light_final_v3.vsc.gz";
  writeGzipFile(path(scene),
                sceneContent(1, {{name, {"a.tga", "maps/b.png"}}}, meshLikeBytes(12 << 20, 4)));
  const std::string lines =
      "Found VintraskScene version 1.\n"
      "Writing to " + scene + ".dds.vsc.gz\n"
      "Stone: a.tga --> a.dds\n"
      "Stone: maps/b.png --> maps/b.dds\n"
      "Press Enter to Exit!\n";

  // On one processor, as the content is compressed on every one: long
  // enough on any machine.
  ToolOptions terminal;
  terminal.onTerminal = true;
  terminal.oneCore = true;
  SKIP_UNLESS_SUPPORTED(terminal);
  const ToolRun shown = runTool(folder_, {scene}, "", terminal);
  EXPECT_EQ(shown.status, 0);
  EXPECT_NE(shown.out.find("\r..."), std::string::npos) << "no progress was shown: " << shown.out.substr(0, 300);
  EXPECT_NE(shown.out.find("_final_v3.vsc.gz: "), std::string::npos);
  for (std::size_t at = shown.out.find('\r'); at != std::string::npos; at = shown.out.find('\r', at + 1)) {
    const std::size_t end = shown.out.find_first_of("\r\n", at + 1);
    EXPECT_LE((end == std::string::npos ? shown.out.size() : end) - at - 1, 79u)
        << "a progress line wider than a console row";
  }
  EXPECT_NE(shown.out.find(" % read, "), std::string::npos);
  EXPECT_NE(shown.out.find(" MB written"), std::string::npos);
  // Shown before the texture lines and again after them.
  EXPECT_LT(shown.out.find(" MB written"), shown.out.find("Stone: a.tga"));
  EXPECT_GT(shown.out.rfind(" MB written"), shown.out.find("Stone: maps/b.png"));
  EXPECT_EQ(screenOf(shown.out), lines);

  const ToolRun piped = runTool(folder_, {scene}, "");
  EXPECT_EQ(piped.out, lines);
  EXPECT_EQ(piped.err, "");
}

// Every progress line of `received`, which holds `marker`, fits one console row.
void expectLinesFitARow(const std::string& received, const std::string& marker) {
  for (std::size_t at = received.find('\r'); at != std::string::npos; at = received.find('\r', at + 1)) {
    const std::size_t end = std::min(received.find_first_of("\r\n", at + 1), received.size());
    if (received.substr(at, end - at).find(marker) == std::string::npos) continue;
    EXPECT_LE(end - at - 1, 79u) << "a progress line wider than a console row";
  }
}

TEST_F(ProgressTest, ALongTextureShowsItsShareEncodedOnATerminalAndOnlyAfterTheQuestions) {
  // 8192x4096 texels of every alpha at DXT1 with mipmaps on one processor:
  // 8 seconds of blocks here, where the 15 cores of the same machine made
  // them in under one.
  ToolOptions terminal;
  terminal.onTerminal = true;
  terminal.oneCore = true;
  SKIP_UNLESS_SUPPORTED(terminal);
  ImageLevel top;
  top.width = 8192;
  top.height = 4096;
  top.rgba.resize(std::size_t(top.width) * top.height * 4);
  unsigned state = 7;
  for (unsigned char& value : top.rgba) {
    state = state * 1103515245 + 12345;
    value = static_cast<unsigned char>(state >> 16);
  }
  const std::string image = "mauer_mit_einem_sehr_langen_namen_der_nicht_in_eine_zeile_passt.dds";
  // Each run replaces the input with its texture: the next one starts anew.
  const std::string input = uncompressedDds({{top}});
  writeFileBytes(path(image), input);
  const ToolRun shown = runTool(folder_, {image}, "y\ny\n\n", terminal);
  EXPECT_EQ(shown.status, 0);
  const std::size_t progress = shown.out.find(" % encoded");
  ASSERT_NE(progress, std::string::npos) << "no progress was shown: " << shown.out.substr(0, 600);
  EXPECT_NE(shown.out.find("passt.dds: "), std::string::npos);
  EXPECT_GT(progress, shown.out.rfind("for DXT5")) << "the line showed before the last answer";
  expectLinesFitARow(shown.out, " % encoded");
  // The outcome line alone stays where the progress line was.
  const std::string screen = screenOf(shown.out);
  EXPECT_NE(screen.find("\nFile '" + image + "' successfully converted\nPress Enter to Exit!"),
            std::string::npos) << screen;
  EXPECT_EQ(screen.find(" % encoded"), std::string::npos) << screen;

  // A write that fails after the blocks leaves no line half-drawn.
  ToolOptions full = terminal;
  full.fileSizeLimit = 1 << 20;
  writeFileBytes(path(image), input);
  const ToolRun failed = runTool(folder_, {image}, "y\ny\n\n", full);
  const std::string failedScreen = screenOf(failed.out);
  EXPECT_NE(failed.out.find(" % encoded"), std::string::npos);
  EXPECT_NE(failedScreen.find("\nFile '" + image + "' could not be converted!\nPress Enter to Exit!"),
            std::string::npos) << failedScreen;
  EXPECT_EQ(failedScreen.find(" % encoded"), std::string::npos) << failedScreen;

  writeFileBytes(path(image), input);
  const ToolRun piped = runTool(folder_, {image}, "y\ny\n\n");
  EXPECT_EQ(piped.out, "File '" + image + "' successfully converted\nPress Enter to Exit!\n");
  EXPECT_EQ(piped.err.find('\r'), std::string::npos);
}
