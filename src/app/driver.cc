// The command-line driver: each argument is tested, sniffed and handed to the scene rewriter or the texture converter.
#include "app/driver.h"

#include <cstdio>

#include "common/console.h"
#include "common/files.h"
#include "common/interrupt.h"
#include "scene/rewrite_scene.h"
#include "texture/convert_texture.h"

const char SCENE_OUTPUT_SUFFIX[] = ".dds.vsc.gz";

namespace {

const unsigned char GZIP_ID1 = 0x1F;
const unsigned char GZIP_ID2 = 0x8B;

// Reads up to SNIFF_LENGTH bytes from the start of the file. Returns the
// count delivered, or -1 when the path cannot be read as a file (a
// directory, a file without read permission).
int sniffFile(const std::string& path, unsigned char* sniff) {
  FILE* file = openForReading(path);
  if (file == nullptr) return -1;
  const std::size_t count = std::fread(sniff, 1, SNIFF_LENGTH, file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? -1 : static_cast<int>(count);
}

}  // namespace

void handleArgument(std::string path) {
  if (!pathExists(path)) {
    printLine("File '" + path + "' not found");
    return;
  }
  unsigned char sniff[SNIFF_LENGTH] = {};
  const int count = sniffFile(path, sniff);
  if (count < 0) {
    printLine("File '" + path + "' could not be read!");
    return;
  }
  if (count >= 2 && sniff[0] == GZIP_ID1 && sniff[1] == GZIP_ID2) {
    rewriteScene(path, path + SCENE_OUTPUT_SUFFIX);
  } else {
    convertTexture(path);
  }
}

int runCommandLine(int argc, char** argv) {
  if (argc < 2) {
    printLine("Drag and drop vintrask scene onto .exe!");
    return -1;
  }
  // Without the clean-up an interrupt ends the run as the system would,
  // leaving the file being written under its temporary name, never an
  // output's: the run goes on either way.
  (void)installInterruptCleanup();
  for (int argument = 1; argument < argc; ++argument) {
    handleArgument(argv[argument]);
  }
  printLine("Press Enter to Exit!");
  discardTypedAhead();
  std::getchar();
  return 0;
}
