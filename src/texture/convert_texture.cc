// Texture conversion: one image file turned into a DXT-compressed DDS texture beside it.
#include "texture/convert_texture.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>

#include "common/console.h"
#include "common/path_name.h"
#include "common/progress_line.h"
#include "common/memory.h"
#include "common/replace_file.h"
#include "encode/early_halves.h"
#include "encode/encode_texture.h"
#include "decode/load_image.h"
#include "texture/load_progress.h"
#include "texture/prompt.h"

namespace {

const char COMPRESSION_QUESTION[] =
    "Select Compression mode: Press\n\n"
    "Yes\t\tfor DXT1\n"
    "No\t\tfor DXT3\n"
    "Cancel\t\tfor DXT5";

// DevIL's images, the decoded texels of most files, go where the tool's own
// large buffers go.
void* ILAPIENTRY allocateForDevIL(const ILsizei size) { return allocateMemory(size); }
void ILAPIENTRY freeForDevIL(const void* memory) { freeMemory(const_cast<void*>(memory)); }

void setUpDevIL() {
  // Before ilInit, so that every image DevIL makes goes back through the
  // same pair; its own aligned buffers are posix_memalign's, which free
  // releases as well.
  if (LARGE_BUFFERS_ON_HUGE_PAGES) ilSetMemory(allocateForDevIL, freeForDevIL);
  ilInit();
  iluInit();
  // The S3TC setting matters only to DevIL's own GL helpers, and its result
  // changes nothing here. ILUT's OpenGL renderer is not started: without a
  // GL context its set-up reads memory that nothing has set, and no GL
  // helper is used.
  ilutEnable(ILUT_GL_USE_S3TC);
  while (ilGetError() != IL_NO_ERROR) {
  }
}

DxtFormat dxtFormatFor(PromptResult answer) {
  switch (answer) {
    case PromptResult::Yes: return DxtFormat::Dxt1;
    case PromptResult::No: return DxtFormat::Dxt3;
    default: return DxtFormat::Dxt5;
  }
}

// Runs the conversion on the bound DevIL image, `image`, and returns its
// console line. The texels are read where the decode left them, and they go
// as soon as the DDS file is encoded, before it is written: `image` is then 0.
std::string convertBoundImage(ILuint& image, const std::string& path, ProgressLine& line) {
  // Only the top level of each face is seen: a chain the file brought is
  // either dropped or built anew from the top.
  LoadedImage loaded;
  // The top level's colour halves start on the other cores while the file
  // decodes: every format's opaque blocks begin with them.
  EarlyHalves early(hardwareThreads());
  // A long load shows the share of its file read, gone before the first
  // question.
  line = startProgressLine(path);
  LoadProgress loading(line, early);
  const bool read = loadCheckedImage(path, image, loaded, &loading);
  eraseProgressLine(line);
  if (!read) return "File '" + path + "' could not be loaded!";
  const std::string caption = fileNamePart(path);
  const PromptResult mipmaps =
      askUser("Create Mipmaps?", caption, PromptIcon::Question, PromptButtons::YesNo);
  if (mipmaps != PromptResult::Yes && mipmaps != PromptResult::No) {
    return "Converting file '" + path + "' aborted.";
  }
  // The chain is built once the format is known: a cut-out's levels keep
  // its alpha-test coverage.
  const DxtFormat format = dxtFormatFor(
      askUser(COMPRESSION_QUESTION, caption, PromptIcon::Question, PromptButtons::YesNoCancel));
  // The progress line counts from the last answer, and never shows while a
  // question waits.
  line = startProgressLine(path);
  EncodeOptions options;
  options.stored = &loaded.stored;
  options.early = &early;
  // Decided once, after both answers, from the file alone.
  options.role = textureRoleOf(path, loaded.faces);
  if (line.enabled) {
    options.progress = [&line](std::uint64_t encoded, std::uint64_t texels) {
      if (!progressLineIsDue(line)) return;
      const std::uint64_t percent =
          texels == 0 ? 100 : std::min<std::uint64_t>(100, encoded * 100 / texels);
      drawProgressLine(line, std::to_string(percent) + " % encoded");
    };
  }
  FileBytes dds;
  switch (encodeTexture(loaded.faces, mipmaps == PromptResult::Yes, format, dds, options)) {
    case Encoded::Done: break;
    case Encoded::MipmapsFailed: return "Mipmaps for file '" + path + "' could not be created!";
    case Encoded::Failed: return "File '" + path + "' could not be converted!";
  }
  loaded = LoadedImage();
  ilDeleteImage(image);
  image = 0;
  // The old target, which may be the input itself, stays until the new
  // one is whole.
  if (!writeFileReplacing(ddsName(path), dds.data(), dds.size())) {
    return "File '" + path + "' could not be converted!";
  }
  return "File '" + path + "' successfully converted";
}

}  // namespace

void convertTexture(std::string path) {
  setUpDevIL();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  ProgressLine progress;
  const std::string line = convertBoundImage(image, path, progress);
  if (image != 0) ilDeleteImage(image);
  eraseProgressLine(progress);
  printLine(line);
}
