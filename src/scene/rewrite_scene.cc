// Scene rewriting: the header check, the version report and the pass-through copy around the material table.
#include "scene/rewrite_scene.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "common/console.h"
#include "common/replace_file.h"
#include "scene/materials.h"
#include "scene/scene_stream.h"

const char SCENE_MAGIC[] = "v1ntr45km0d3l";

namespace {

// Reads the signature and the version. Returns false when either is missing
// or the signature differs.
bool readSceneHeader(SceneStream& in, std::int32_t& version) {
  unsigned char magic[SCENE_MAGIC_LENGTH];
  return readSceneBytes(in, magic, SCENE_MAGIC_LENGTH) &&
         std::memcmp(magic, SCENE_MAGIC, SCENE_MAGIC_LENGTH) == 0 &&
         readSceneInt(in, version);
}

// Copies everything up to the end of the input; the first read that
// delivers less than a whole chunk is the last.
void copyRemainder(SceneStream& in, SceneStream& out) {
  std::vector<unsigned char> chunk(COPY_CHUNK_SIZE);
  int count = 0;
  do {
    count = readSceneChunk(in, chunk.data(), COPY_CHUNK_SIZE);
    if (count > 0) writeSceneBytes(out, chunk.data(), unsigned(count));
  } while (count == int(COPY_CHUNK_SIZE) && !out.failed);
}

void reportDamaged(const std::string& inputPath) {
  printLine("File '" + inputPath + "' is damaged!");
}

void reportUnwritable(const std::string& outputPath) {
  printLine("File '" + outputPath + "' could not be written!");
}

}  // namespace

bool rewriteScene(std::string inputPath, std::string outputPath) {
  SceneStream in = openSceneInput(inputPath);
  std::int32_t version = 0;
  if (!readSceneHeader(in, version)) {
    printErrorLine("Invalid Header found!");
    closeSceneInput(in);
    return false;
  }
  printLine("Found VintraskScene version " + std::to_string(version) + ".");
  printLine("Writing to " + outputPath);

  // The new scene grows under a temporary name, so that the output path only
  // ever holds a complete scene: the old one or the new one.
  SceneStream out;
  PendingFile pending(outputPath, [&out](const std::string& name) {
    out = createSceneOutput(name);
    return !out.failed;
  });
  if (!pending.created()) {
    closeSceneInput(in);
    reportUnwritable(outputPath);
    return false;
  }

  SceneProgress progress = startSceneProgress(inputPath, in.file);
  out.progress = &progress;
  writeSceneBytes(out, SCENE_MAGIC, SCENE_MAGIC_LENGTH);
  writeSceneInt(out, version);
  try {
    if (version == 1) rewriteMaterialsV1(in, out);
    if (version == 2) rewriteMaterialsV2(in, out);
    if (!in.failed && !out.failed) copyRemainder(in, out);
  } catch (const std::bad_alloc&) {
    // Only names that the scene really holds take memory, but a gigabyte
    // name can still exhaust it: the new scene cannot be made then.
    out.failed = true;
  }

  // What stays on the screen is the scene's own lines alone. The progress
  // reads the input's offset, so it goes before the input is closed.
  out.progress = nullptr;
  eraseSceneProgress(progress);
  const bool written = !out.failed;
  const bool inputClean = closeSceneInput(in);
  const bool outputComplete = closeSceneOutput(out);
  if (written && inputClean && outputComplete && pending.commit()) return true;
  if (written && !inputClean) {
    reportDamaged(inputPath);
  } else {
    reportUnwritable(outputPath);
  }
  return false;
}
