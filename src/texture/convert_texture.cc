// Texture conversion: one image file turned into a DXT-compressed DDS texture beside it.
#include "texture/convert_texture.h"

#include <vector>

#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>

#include "common/console.h"
#include "common/path_name.h"
#include "common/replace_file.h"
#include "dds/dds_file.h"
#include "texture/devil_faces.h"
#include "texture/load_image.h"
#include "texture/mip_chains.h"
#include "app/prompt.h"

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

DxtFormat dxtFormatFor(PromptResult answer) {
  switch (answer) {
    case PromptResult::Yes: return DxtFormat::Dxt1;
    case PromptResult::No: return DxtFormat::Dxt3;
    default: return DxtFormat::Dxt5;
  }
}

// Encodes the faces and puts the DDS file in place of the target. The old
// target, which may be the input itself, stays until the new one is whole.
bool saveDds(const std::vector<MipChain>& faces, DxtFormat format,
             const std::string& target) {
  std::vector<unsigned char> dds;
  return encodeDds(faces, format, dds, faces.front().size() > 1 && isCutOut(faces, format)) &&
         writeFileReplacing(target, dds.data(), dds.size());
}

// Loads the image at `path` into a DevIL image of its own and takes the top
// level of each face from it: a chain the file brought is either dropped or
// built anew from the top. The DevIL image is deleted before this returns,
// so that the texels are never held by DevIL and the tool at once longer
// than the copy takes. Returns false when the image does not load.
bool loadFaces(const std::string& path, std::vector<MipChain>& faces) {
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  const bool loaded = loadCheckedImage(path) && readTopLevels(image, faces);
  ilDeleteImage(image);
  return loaded;
}

// Runs the conversion and returns its console line.
std::string convertImage(const std::string& path) {
  std::vector<MipChain> faces;
  if (!loadFaces(path, faces)) return "File '" + path + "' could not be loaded!";
  const std::string caption = fileNamePart(path);
  const PromptResult mipmaps =
      askUser("Create Mipmaps?", caption, PromptIcon::Question, PromptButtons::YesNo);
  if (mipmaps != PromptResult::Yes && mipmaps != PromptResult::No) {
    return "Converting file '" + path + "' aborted.";
  }
  const DxtFormat format = dxtFormatFor(
      askUser(COMPRESSION_QUESTION, caption, PromptIcon::Question, PromptButtons::YesNoCancel));
  // The chain is built once the format is known: a cut-out's levels keep
  // its alpha-test coverage.
  if (mipmaps == PromptResult::Yes && !buildMipChains(faces, format)) {
    return "Mipmaps for file '" + path + "' could not be created!";
  }
  if (!saveDds(faces, format, ddsName(path))) {
    return "File '" + path + "' could not be converted!";
  }
  return "File '" + path + "' successfully converted";
}

}  // namespace

void convertTexture(std::string path) {
  setUpDevIL();
  printLine(convertImage(path));
}
