// User prompts: the message box styles and return codes, and the terminal dialogue.
#include "texture/prompt.h"

#include <cctype>

namespace {

// Message box return codes.
const int ID_OK = 1;
const int ID_CANCEL = 2;
const int ID_ABORT = 3;
const int ID_RETRY = 4;
const int ID_IGNORE = 5;
const int ID_YES = 6;
const int ID_NO = 7;
// The jump from 7 to 9 leaves out IDCLOSE, which no button set offers; promptResultFromCode sends
// it to its default.
const int ID_HELP = 9;
const int ID_TRYAGAIN = 10;
const int ID_CONTINUE = 11;

// An answer longer than any button name needs no more room than this.
const std::size_t ANSWER_LIMIT = 64;

std::string lowerCase(std::string text) {
  for (char& c : text) {
    // std::tolower is defined only for EOF and values of unsigned char, so a negative char, as in
    // non-ASCII input, has to be converted first.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

std::string trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const std::string::size_type first = text.find_first_not_of(blanks);
  // A blank text has to return here: substr would throw std::out_of_range when given npos as its
  // start.
  if (first == std::string::npos) return "";
  // The + 1 counts the last kept character too: " No \r" has first 1 and last 2, so 2 characters
  // are taken.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

const char* iconName(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Warning: return "Warning";
    case PromptIcon::Information: return "Information";
    case PromptIcon::Question: return "Question";
    case PromptIcon::Error: return "Error";
  }
  // Reached only by a value outside the enumeration; askOnTerminal then leaves out the bracketed
  // icon name.
  return nullptr;
}

// Reads one line; returns false at the end of input when nothing was read.
bool readAnswerLine(FILE* in, std::string& line) {
  line.clear();
  // Kept as an int, since a char could not tell EOF from a real byte.
  int c = std::getc(in);
  // Only an end of input before the first character fails. One that comes later just ends the
  // line, so a last answer without a line feed is still used.
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::getc(in)) {
    // Characters past the limit are read and dropped, so the tail of an overlong line is not taken
    // for the next answer.
    if (line.size() < ANSWER_LIMIT) line.push_back(static_cast<char>(c));
  }
  return true;
}

}  // namespace

// The icon flags use bits 4 to 6 and the button flags bits 0 to 2 and bit 14, so the OR keeps both
// apart: Question with YesNoCancel gives 0x20 | 0x3 = 0x23.
unsigned promptStyle(PromptIcon icon, PromptButtons buttons) {
  unsigned iconFlag = 0;
  switch (icon) {
    case PromptIcon::Warning: iconFlag = 0x30; break;
    case PromptIcon::Information: iconFlag = 0x40; break;
    case PromptIcon::Question: iconFlag = 0x20; break;
    case PromptIcon::Error: iconFlag = 0x10; break;
  }
  unsigned buttonFlag = 0;
  switch (buttons) {
    case PromptButtons::AbortRetryIgnore: buttonFlag = 0x2; break;
    case PromptButtons::CancelTryContinue: buttonFlag = 0x6; break;
    // This flag adds a Help button to the plain OK box rather than choosing a set of its own,
    // which is why offeredButtons lists OK and Help.
    case PromptButtons::Help: buttonFlag = 0x4000; break;
    case PromptButtons::Ok: buttonFlag = 0x0; break;
    case PromptButtons::OkCancel: buttonFlag = 0x1; break;
    case PromptButtons::RetryCancel: buttonFlag = 0x5; break;
    case PromptButtons::YesNo: buttonFlag = 0x4; break;
    case PromptButtons::YesNoCancel: buttonFlag = 0x3; break;
  }
  return iconFlag | buttonFlag;
}

PromptResult promptResultFromCode(int code) {
  switch (code) {
    case ID_ABORT: return PromptResult::Abort;
    case ID_CANCEL: return PromptResult::Cancel;
    case ID_CONTINUE: return PromptResult::Continue;
    case ID_IGNORE: return PromptResult::Ignore;
    case ID_NO: return PromptResult::No;
    case ID_RETRY: return PromptResult::Retry;
    case ID_TRYAGAIN: return PromptResult::TryAgain;
    case ID_YES: return PromptResult::Yes;
    // ID_OK and ID_HELP end here as well, so answering "help" on the terminal closes the dialogue
    // with Ok.
    default: return PromptResult::Ok;
  }
}

std::vector<PromptButton> offeredButtons(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::AbortRetryIgnore:
      return {{"Abort", ID_ABORT}, {"Retry", ID_RETRY}, {"Ignore", ID_IGNORE}};
    case PromptButtons::CancelTryContinue:
      return {{"Cancel", ID_CANCEL},
              {"Try Again", ID_TRYAGAIN},
              {"Continue", ID_CONTINUE}};
    case PromptButtons::Help: return {{"OK", ID_OK}, {"Help", ID_HELP}};
    // Shares the return below with values outside the enumeration, so the list is never empty and
    // the terminal always has a button to offer.
    case PromptButtons::Ok: break;
    case PromptButtons::OkCancel: return {{"OK", ID_OK}, {"Cancel", ID_CANCEL}};
    case PromptButtons::RetryCancel:
      return {{"Retry", ID_RETRY}, {"Cancel", ID_CANCEL}};
    case PromptButtons::YesNo: return {{"Yes", ID_YES}, {"No", ID_NO}};
    case PromptButtons::YesNoCancel:
      return {{"Yes", ID_YES}, {"No", ID_NO}, {"Cancel", ID_CANCEL}};
  }
  return {{"OK", ID_OK}};
}

// Whole names are tried before single letters, both without regard to case. No button has code 0,
// which leaves 0 free to mean that nothing matched.
int chosenButtonCode(const std::string& answer, PromptButtons buttons) {
  const std::string wanted = lowerCase(trimmed(answer));
  if (wanted.empty()) return 0;
  const std::vector<PromptButton> offered = offeredButtons(buttons);
  for (const PromptButton& button : offered) {
    if (lowerCase(button.name) == wanted) return button.code;
  }
  // Longer abbreviations are refused: "ye" does not name Yes.
  if (wanted.size() != 1) return 0;
  int code = 0;
  for (const PromptButton& button : offered) {
    if (lowerCase(std::string(1, button.name[0])) != wanted) continue;
    // With CancelTryContinue, "c" first finds Cancel (2) and then Continue, so neither is chosen;
    // "t" still gives 10.
    if (code != 0) return 0;  // the letter is shared
    code = button.code;
  }
  return code;
}

PromptResult askOnTerminal(FILE* in, FILE* out, const std::string& text,
                           const std::string& caption, PromptIcon icon,
                           PromptButtons buttons) {
  std::string question = "\n";
  if (const char* name = iconName(icon)) question += std::string("[") + name + "] ";
  question += caption + "\n" + text + "\n";
  std::string choices;
  for (const PromptButton& button : offeredButtons(buttons)) {
    choices += choices.empty() ? "" : " / ";
    choices += button.name;
  }
  std::string line;
  for (;;) {
    const std::string prompt = question + "(" + choices + ") > ";
    std::fwrite(prompt.data(), 1, prompt.size(), out);
    // The prompt ends without a line feed, so it could stay in the buffer while the read below
    // waits for an answer.
    std::fflush(out);
    // Without this return the loop would never end once the input is used up. The line feed closes
    // the open prompt line.
    if (!readAnswerLine(in, line)) {
      std::fputc('\n', out);
      std::fflush(out);
      return PromptResult::Ok;
    }
    const int code = chosenButtonCode(line, buttons);
    if (code != 0) return promptResultFromCode(code);
    // Later rounds show this hint and the choices only, not the caption and text again.
    question = "Please answer with one of the buttons.\n";
  }
}
