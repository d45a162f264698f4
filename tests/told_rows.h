// Test helpers for the decodes the tool makes itself: what a decode told of its rows, and the texels DevIL loads from the same file.
#ifndef VSC2DDS_TESTS_TOLD_ROWS_H_
#define VSC2DDS_TESTS_TOLD_ROWS_H_

#include <string>
#include <vector>

#include <IL/il.h>

#include "decode/own_decode.h"
#include "image/decoded_rows.h"
#include "image/rgba_image.h"

// What a decode told, in order: "started WxH" and "done" as events, the
// rows as a count that must rise by whole rows.
struct ToldRows : DecodedRows {
  std::vector<std::string> events;
  unsigned rows = 0;
  bool rising = true;
  void started(const LevelView& level) override;
  void rowsDecoded(unsigned count) override;
  void done() override;
};

// The texels DevIL loads from `file`, a file of DevIL's `type`, where they
// come in the layout `view` has; empty where they do not.
std::vector<unsigned char> devilTexels(ILenum type, const std::string& file, const LevelView& view);

// What one of the tool's own decodes gave.
struct OwnDecoded {
  OwnDecode result = OwnDecode::Failed;
  UninitializedBytes texels;
  LevelView view;
  ToldRows told;
};

// Expects of `decoded`, a decode of `file` that succeeded: its view on its
// texels, every row told once it started, rising, then done, and the
// texels DevIL loads from the file as a file of `type`. `name` names the
// case in every failure.
void expectDevilsTexels(const OwnDecoded& decoded, ILenum type, const std::string& file,
                        const std::string& name);

#endif  // VSC2DDS_TESTS_TOLD_ROWS_H_
