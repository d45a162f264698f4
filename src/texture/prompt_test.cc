// Tests of the prompt mappings and the terminal dialogue.
#include "texture/prompt.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The tables below hold plain ints, so that they can also pass values outside the enumerations,
// such as -1 or 42. The cast is valid for them because a scoped enumeration has int as its
// underlying type.
PromptIcon icon(int value) { return static_cast<PromptIcon>(value); }
PromptButtons buttons(int value) { return static_cast<PromptButtons>(value); }

std::string readAll(FILE* file) {
  std::string text;
  // The file was just written and stands at its end; the rewind also makes the switch from writing
  // to reading legal.
  std::rewind(file);
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
    text.push_back(static_cast<char>(c));
  }
  return text;
}

// What one scripted dialogue gave: its result, all it wrote, and the input it did not consume.
struct Dialogue {
  PromptResult result;
  std::string shown;
  std::string leftUnread;
};

// Runs askOnTerminal on temporary files in place of the standard streams, with `answers` as
// everything the user types before the input ends.
Dialogue talk(const std::string& answers, PromptButtons offered) {
  FILE* in = std::tmpfile();
  FILE* out = std::tmpfile();
  std::fputs(answers.c_str(), in);
  std::rewind(in);
  Dialogue dialogue;
  dialogue.result = askOnTerminal(in, out, "Create Mipmaps?", "wall.png",
                                  PromptIcon::Question, offered);
  // Goes on from where the dialogue stopped reading, so it must not rewind first.
  for (int c = std::getc(in); c != EOF; c = std::getc(in)) {
    dialogue.leftUnread.push_back(static_cast<char>(c));
  }
  dialogue.shown = readAll(out);
  std::fclose(in);
  std::fclose(out);
  return dialogue;
}

}  // namespace

TEST(PromptTest, StyleIsTheIconFlagOrTheButtonFlag) {
  struct Case {
    int icon;
    int buttons;
    unsigned style;
  };
  // Icons and buttons are given by their position in the enumerations: {2, 6} is Question with
  // YesNo, 0x20 | 0x4 = 0x24. In the rows with -1, 4, 8 or 9 the unknown half adds 0.
  const Case cases[] = {
      {2, 6, 0x24},    // the mipmap question
      {2, 7, 0x23},    // the compression question
      {0, 0, 0x32},    {1, 1, 0x46},    {3, 3, 0x10},
      {0, 4, 0x31},    {1, 5, 0x45},    {-1, 2, 0x4000},
      {4, 3, 0x0},     {3, 8, 0x10},    {9, -1, 0x0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(promptStyle(icon(c.icon), buttons(c.buttons)), c.style)
        << "icon " << c.icon << ", buttons " << c.buttons;
  }
}

TEST(PromptTest, ReturnCodesMapToResultsAndEverythingElseToOk) {
  // Indexed by return code, so the order matters and the 13 entries must match the loop's bound of
  // 12.
  const PromptResult expected[] = {
      PromptResult::Ok,       // 0: the box failed to appear
      PromptResult::Ok,       // IDOK
      PromptResult::Cancel,   PromptResult::Abort,  PromptResult::Retry,
      PromptResult::Ignore,   PromptResult::Yes,    PromptResult::No,
      PromptResult::Ok,       // IDCLOSE
      PromptResult::Ok,       // IDHELP
      PromptResult::TryAgain, PromptResult::Continue,
      PromptResult::Ok,       // unknown
  };
  for (int code = 0; code <= 12; ++code) {
    EXPECT_EQ(promptResultFromCode(code), expected[code]) << "code " << code;
  }
  EXPECT_EQ(promptResultFromCode(-1), PromptResult::Ok);
  EXPECT_EQ(promptResultFromCode(1000), PromptResult::Ok);
}

TEST(PromptTest, AnswersNameAButtonByNameOrByAnUnsharedFirstLetter) {
  struct Case {
    const char* answer;
    int buttons;
    int code;
  };
  // The second column is a position in PromptButtons, the third the expected return code. "c"
  // gives 2 in set 7, where only Cancel starts with it, but 0 in set 1, where Continue does too.
  // Set 42 does not exist and falls back to OK alone.
  const Case cases[] = {
      {"yes", 6, 6},         {"YES", 6, 6},      {" No \r", 6, 7},
      {"y", 6, 6},           {"N", 6, 7},        {"c", 7, 2},
      {"cancel", 6, 0},      {"maybe", 6, 0},    {"", 6, 0},
      {"ye", 6, 0},          {"try again", 1, 10}, {"Try Again", 1, 10},
      {"t", 1, 10},          {"c", 1, 0},        {"continue", 1, 11},
      {"h", 2, 9},           {"ok", 2, 1},       {"o", 3, 1},
      {"ok", 42, 1},         {"yes", 42, 0},     {"a", 0, 3},
      {"r", 5, 4},           {"i", 0, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chosenButtonCode(c.answer, buttons(c.buttons)), c.code)
        << "answer '" << c.answer << "', buttons " << c.buttons;
  }
}

TEST(PromptTest, TerminalShowsTheQuestionAndReadsOneLinePerAnswer) {
  const Dialogue dialogue = talk("y\nrest", PromptButtons::YesNo);
  EXPECT_EQ(dialogue.result, PromptResult::Yes);
  EXPECT_NE(dialogue.shown.find("wall.png"), std::string::npos);
  EXPECT_NE(dialogue.shown.find("Create Mipmaps?"), std::string::npos);
  EXPECT_NE(dialogue.shown.find("Yes / No"), std::string::npos);
  // Reading stops right after the line feed, so input meant for a later question stays in the
  // stream.
  EXPECT_EQ(dialogue.leftUnread, "rest");
}

TEST(PromptTest, TerminalAsksAgainUntilAnAnswerNamesAButton) {
  // The blank line, "maybe" and "cancel" are each refused, the last because YesNo offers no Cancel
  // button.
  const Dialogue dialogue = talk("\nmaybe\ncancel\nno\n", PromptButtons::YesNo);
  EXPECT_EQ(dialogue.result, PromptResult::No);
  EXPECT_EQ(dialogue.leftUnread, "");
  // The question and three more prompts for the three unusable answers.
  std::size_t prompts = 0;
  // Each prompt ends with this mark, and neither the caption nor the text contains it, so counting
  // it counts the prompts.
  for (std::size_t at = dialogue.shown.find(") > "); at != std::string::npos;
       at = dialogue.shown.find(") > ", at + 1)) {
    ++prompts;
  }
  EXPECT_EQ(prompts, 4u);
}

TEST(PromptTest, TerminalEndOfInputIsAQuestionThatFailed) {
  EXPECT_EQ(talk("", PromptButtons::YesNo).result, PromptResult::Ok);
  // "maybe" is refused, and the second prompt then meets the end of input.
  EXPECT_EQ(talk("maybe\n", PromptButtons::YesNoCancel).result,
            PromptResult::Ok);
  // A last answer without its line end still counts.
  EXPECT_EQ(talk("c", PromptButtons::YesNoCancel).result,
            PromptResult::Cancel);
}

TEST(PromptTest, TerminalKeepsLineFeedsAndTabsOfTheText) {
  FILE* in = std::tmpfile();
  FILE* out = std::tmpfile();
  std::fputs("no\n", in);
  std::rewind(in);
  const std::string text = "Press\n\nYes\t\tfor DXT1";
  // Called directly, since talk always asks the same fixed text.
  EXPECT_EQ(askOnTerminal(in, out, text, "wall.png", PromptIcon::Question,
                          PromptButtons::YesNoCancel),
            PromptResult::No);
  // std::tmpfile opens in binary mode, so line feeds come back unchanged and the text can be
  // compared exactly.
  EXPECT_NE(readAll(out).find(text), std::string::npos);
  std::fclose(in);
  std::fclose(out);
}
