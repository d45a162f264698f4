// The scene fuzzer's check: one input through the real rewriteScene, and what must hold of the outcome.
#ifndef VSC2DDS_FUZZ_SCENE_CHECK_H_
#define VSC2DDS_FUZZ_SCENE_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>

// Rewrites one scene in `folder` (which must exist and be empty) and checks
// the outcome. Input that begins with the gzip bytes 1F 8B is the scene file
// as it is, so that damaged compressed data is tried too; any other input is
// the decompressed content of a scene, compressed here. Returns "" when all
// holds, or what did not:
// - a header that is not a scene's gives no output and no line;
// - a valid header gives either a complete output with the same signature
//   and version (an unchanged copy for versions other than 1 and 2, and one
//   that a second rewrite reproduces for versions 1 and 2) or the damaged
//   line and no output, never both;
// - no temporary file stays behind.
// Leaves `folder` empty.
std::string checkSceneRewrite(const std::uint8_t* data, std::size_t size,
                              const std::string& folder);

#endif  // VSC2DDS_FUZZ_SCENE_CHECK_H_
