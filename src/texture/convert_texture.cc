// Texture conversion: one image file turned into a DXT-compressed DDS texture beside it.
#include "texture/convert_texture.h"

#include <vector>

#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>

#include "common/console.h"
#include "common/path_name.h"
#include "common/replace_file.h"
#include "texture/dds_encode.h"
#include "texture/mipmaps.h"
#include "texture/prompt.h"

namespace {

const char COMPRESSION_QUESTION[] =
    "Select Compression mode: Press\n\n"
    "Yes\t\tfor DXT1\n"
    "No\t\tfor DXT3\n"
    "Cancel\t\tfor DXT5";

void setUpDevIL() {
  ilInit();
  iluInit();
  // The OpenGL settings matter only to DevIL's own GL helpers; their results
  // change nothing here.
  ilutRenderer(ILUT_OPENGL);
  ilutEnable(ILUT_GL_USE_S3TC);
  ilSetInteger(IL_KEEP_DXTC_DATA, IL_TRUE);
  while (ilGetError() != IL_NO_ERROR) {
  }
}

ILint dxtcFormatFor(PromptResult answer) {
  switch (answer) {
    case PromptResult::Yes: return IL_DXT1;
    case PromptResult::No: return IL_DXT3;
    default: return IL_DXT5;
  }
}

// Gives 8-bit images, paletted ones included, 8-bit RGBA texels. That keeps
// all they hold, carries a palette's transparency into the DDS file (DevIL's
// writer drops it) and lets the mipmaps be filtered. Images of deeper types
// stay as loaded. Returns false when the conversion fails.
bool convertToRgba8() {
  const ILint format = ilGetInteger(IL_IMAGE_FORMAT);
  const ILint type = ilGetInteger(IL_IMAGE_TYPE);
  if (format == IL_RGBA && type == IL_UNSIGNED_BYTE) return true;
  if (format != IL_COLOUR_INDEX && type != IL_UNSIGNED_BYTE) return true;
  return ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) != IL_FALSE;
}

// Encodes the image and puts the DDS file in place of the target. The old
// target, which may be the input itself, stays until the new one is whole.
bool saveDds(ILuint image, const std::string& target) {
  std::vector<unsigned char> dds;
  return encodeDds(image, dds) &&
         writeFileReplacing(target, dds.data(), dds.size());
}

// Runs the conversion on the bound image and returns its console line.
std::string convertBoundImage(ILuint image, const std::string& path) {
  if (!ilLoadImage(path.c_str()) || !convertToRgba8()) {
    return "File '" + path + "' could not be loaded!";
  }
  const std::string caption = fileNamePart(path);
  switch (askUser("Create Mipmaps?", caption, PromptIcon::Question,
                  PromptButtons::YesNo)) {
    case PromptResult::Yes:
      if (!iluBuildMipmaps() || !filterMipmaps(image)) {
        return "Mipmaps for file '" + path + "' could not be created!";
      }
      break;
    case PromptResult::No: break;
    default: return "Converting file '" + path + "' aborted.";
  }
  const PromptResult compression =
      askUser(COMPRESSION_QUESTION, caption, PromptIcon::Question,
              PromptButtons::YesNoCancel);
  ilSetInteger(IL_DXTC_FORMAT, dxtcFormatFor(compression));
  if (!saveDds(image, ddsName(path))) {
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
  const std::string line = convertBoundImage(image, path);
  ilDeleteImage(image);
  printLine(line);
}
