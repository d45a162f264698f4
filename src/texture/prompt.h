// User prompts: modal questions with an icon and a set of buttons, answered by one button.
#ifndef VSC2DDS_TEXTURE_PROMPT_H_
#define VSC2DDS_TEXTURE_PROMPT_H_

#include <cstdio>
#include <string>
#include <vector>

enum class PromptIcon { Warning, Information, Question, Error };

enum class PromptButtons {
  AbortRetryIgnore,
  CancelTryContinue,
  Help,
  Ok,
  OkCancel,
  RetryCancel,
  YesNo,
  YesNoCancel
};

enum class PromptResult {
  Abort,
  Cancel,
  Continue,
  Ignore,
  No,
  Ok,
  Retry,
  TryAgain,
  Yes
};

// Asks `text` in a modal question titled `caption` and blocks until it is
// answered. Returns the button that ended it, or PromptResult::Ok when the
// question could not be shown or ended without one of the listed buttons.
// On Windows this is a message box; elsewhere a terminal dialogue on
// standard error and standard input (askOnTerminal).
PromptResult askUser(std::string text, std::string caption, PromptIcon icon,
                     PromptButtons buttons);

// Returns the message box style for the pair: the OR of the icon flag and the
// button flag, each 0 for a value outside its enumeration.
unsigned promptStyle(PromptIcon icon, PromptButtons buttons);

// Returns the PromptResult of a message box return code; every code that
// stands for no listed button (0 for a failed box, IDCLOSE, IDHELP, unknown
// codes) gives PromptResult::Ok.
PromptResult promptResultFromCode(int code);

// A button as offered on the terminal: its name and the return code that a
// message box gives for it.
struct PromptButton {
  const char* name;
  int code;
};

// Returns the buttons of a set, in the order a message box shows them; a
// value outside the enumeration gives the single OK button.
std::vector<PromptButton> offeredButtons(PromptButtons buttons);

// Returns the return code of the button that `answer` names: its whole name
// in any case, or its first letter where no other offered button shares it.
// Surrounding blanks are ignored. Returns 0 when it names none.
int chosenButtonCode(const std::string& answer, PromptButtons buttons);

// The terminal dialogue: writes the caption, the icon kind, the text and the
// buttons to `out`, reads one line from `in` and asks again until the line
// names a button. The end of `in` counts as a question that failed to appear.
PromptResult askOnTerminal(FILE* in, FILE* out, const std::string& text,
                           const std::string& caption, PromptIcon icon,
                           PromptButtons buttons);

#endif  // VSC2DDS_TEXTURE_PROMPT_H_
