// Asks one question through askUser and prints the PromptResult as a number: the message box tests drive it.
#include <cstdio>
#include <cstdlib>

#include "texture/prompt.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s TEXT CAPTION ICON BUTTONS\n", argv[0]);
    return 2;
  }
  const PromptResult result =
      askUser(argv[1], argv[2], static_cast<PromptIcon>(std::atoi(argv[3])),
              static_cast<PromptButtons>(std::atoi(argv[4])));
  std::printf("%d\n", static_cast<int>(result));
  return 0;
}
