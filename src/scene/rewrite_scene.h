// Scene rewriting: the header check, the version report and the pass-through copy around the material table.
#ifndef VSC2DDS_SCENE_REWRITE_SCENE_H_
#define VSC2DDS_SCENE_REWRITE_SCENE_H_

#include <string>

extern const char SCENE_MAGIC[];
const unsigned SCENE_MAGIC_LENGTH = 13;
const unsigned COPY_CHUNK_SIZE = 102400;

// Writes a copy of the scene at `inputPath` to `outputPath`, with the texture
// names of a version 1 or 2 material table turned into DDS names, reporting
// each step on the console. Returns true once the new scene stands complete
// at `outputPath`. Returns false, with its line, for an invalid header
// (standard error), a damaged scene or an output that cannot be written; an
// existing file at `outputPath` is then left as it was.
bool rewriteScene(std::string inputPath, std::string outputPath);

#endif  // VSC2DDS_SCENE_REWRITE_SCENE_H_
