// User prompts where no message boxes exist: the question is asked on the terminal.
#include "texture/prompt.h"

PromptResult askUser(std::string text, std::string caption, PromptIcon icon,
                     PromptButtons buttons) {
  // Standard output carries only the tool's event lines, so the dialogue
  // goes to standard error.
  return askOnTerminal(stdin, stderr, text, caption, icon, buttons);
}
