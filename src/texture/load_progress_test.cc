// Tests of the load's progress line: the share of rows decoded, drawn when due, every call passed on.
#include "texture/load_progress.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "told_rows.h"

namespace {

// A line that is due at once: enabled, as on a console, and started two
// seconds ago.
ProgressLine dueLine() {
  ProgressLine line;
  line.enabled = true;
  line.name = "wall.png";
  line.start = std::chrono::steady_clock::now() - std::chrono::seconds(2);
  return line;
}

}  // namespace

TEST(LoadProgressTest, DrawsTheShareOfRowsDecodedAndPassesEveryCallOn) {
  unsigned char texels[4] = {};
  LevelView level;
  level.texels = texels;
  level.width = 1;
  level.height = 200;
  ProgressLine line = dueLine();
  ToldRows told;
  LoadProgress progress(line, told);
  testing::internal::CaptureStderr();
  progress.started(level);
  progress.rowsDecoded(82);
  // Within a quarter second of the last draw it is passed on and not drawn,
  // unless this machine stalled for that long in between.
  progress.rowsDecoded(150);
  progress.done();
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(shown == "\rwall.png: 41 % read" || shown == "\rwall.png: 41 % read\rwall.png: 75 % read")
      << shown;
  EXPECT_NE(line.shownWidth, 0u);
  EXPECT_EQ(told.rows, 150u);
  EXPECT_TRUE(told.rising);
  EXPECT_EQ(told.events, (std::vector<std::string>{"started 1x200", "done"}));

  // Off a console, and before its first second, nothing is drawn.
  ProgressLine off;
  // Started an hour from now: not due however slowly this runs.
  ProgressLine early = dueLine();
  early.start = std::chrono::steady_clock::now() + std::chrono::hours(1);
  for (ProgressLine* quiet : {&off, &early}) {
    ToldRows passed;
    LoadProgress silent(*quiet, passed);
    testing::internal::CaptureStderr();
    silent.started(level);
    silent.rowsDecoded(200);
    silent.done();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(passed.rows, 200u);
  }
}
