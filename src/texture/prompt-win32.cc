// User prompts on Windows: each question is a message box without an owner window.
#include "texture/prompt.h"

#include <windows.h>

PromptResult askUser(std::string text, std::string caption, PromptIcon icon,
                     PromptButtons buttons) {
  const int code = MessageBoxA(nullptr, text.c_str(), caption.c_str(),
                               promptStyle(icon, buttons));
  return promptResultFromCode(code);
}
