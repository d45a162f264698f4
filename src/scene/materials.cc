// Material tables of version 1 and 2 scenes, copied with every texture name turned into its DDS name.
#include "scene/materials.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "common/console.h"
#include "common/path_name.h"

namespace {

const unsigned RAW_BLOCK_SIZE = 16;
const unsigned RAW_VALUE_SIZE = 4;
const char DDS_EXTENSION[] = ".dds";
const std::size_t DDS_EXTENSION_LENGTH = 4;

bool bothHealthy(const SceneStream& in, const SceneStream& out) {
  return !in.failed && !out.failed;
}

// Copies `length` bytes as they arrive; stops at the first failure of
// either stream.
void copyBytes(SceneStream& in, SceneStream& out, std::uint32_t length) {
  while (length > 0 && bothHealthy(in, out)) {
    const unsigned char* bytes = nullptr;
    const std::size_t count = readSceneSpan(in, bytes, length);
    if (count == 0) return;
    writeSceneBytes(out, bytes, count);
    length -= static_cast<std::uint32_t>(count);
  }
}

// Strings reused from record to record, so that a table of many materials
// needs no allocation per name.
struct TableText {
  std::string line;  // starts with the current material's name and ": "
  std::size_t materialLength = 0;  // of that start
  std::string texture;  // the text of the current texture name
};

// Reads a stored name of `length` bytes, copying its bytes to `copy` unless
// that is null, and sets `text` to the bytes before its first zero byte. The
// bytes are taken as they arrive, so a length claimed by a damaged scene
// never decides an allocation: memory follows the bytes present.
void readStoredName(SceneStream& in, SceneStream* copy, std::int32_t length,
                    std::string& text) {
  text.clear();
  if (length < 0) {
    in.failed = true;
    return;
  }
  bool textEnded = false;
  std::uint32_t remaining = static_cast<std::uint32_t>(length);
  while (remaining > 0 && !in.failed && !(copy != nullptr && copy->failed)) {
    const unsigned char* bytes = nullptr;
    const std::size_t count = readSceneSpan(in, bytes, remaining);
    if (count == 0) return;
    if (copy != nullptr) writeSceneBytes(*copy, bytes, count);
    if (!textEnded) {
      const void* zero = std::memchr(bytes, 0, count);
      const std::size_t textCount =
          zero == nullptr ? count
                          : static_cast<const unsigned char*>(zero) - bytes;
      text.append(reinterpret_cast<const char*>(bytes), textCount);
      textEnded = zero != nullptr;
    }
    remaining -= static_cast<std::uint32_t>(count);
  }
}

// The stored record is never copied: the new one holds exactly the DDS name,
// with no terminating zero.
void rewriteTextureRecord(SceneStream& in, SceneStream& out, TableText& text) {
  std::int32_t length = 0;
  if (!readSceneInt(in, length)) return;
  readStoredName(in, nullptr, length, text.texture);
  if (in.failed) return;
  // The DDS name is the stem of the old one and ".dds".
  const std::size_t stem = ddsStemLength(text.texture);
  const std::size_t newLength = stem + DDS_EXTENSION_LENGTH;
  if (newLength > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    out.failed = true;
    return;
  }
  text.line.resize(text.materialLength);
  text.line.append(text.texture).append(" --> ").append(text.texture, 0, stem);
  text.line.append(DDS_EXTENSION);
  // The progress line gives way; the next write draws it again.
  if (out.progress != nullptr) eraseSceneProgress(*out.progress);
  printLine(text.line);
  writeSceneInt(out, static_cast<std::int32_t>(newLength));
  writeSceneBytes(out, text.texture.data(), stem);
  writeSceneBytes(out, DDS_EXTENSION, DDS_EXTENSION_LENGTH);
}

void copyBlocksV1(SceneStream& in, SceneStream& out) {
  // rawBlock1 to rawBlock4 and rawValue, opaque and adjacent.
  copyBytes(in, out, RAW_BLOCK_SIZE * 4 + RAW_VALUE_SIZE);
}

void copyBlocksV2(SceneStream& in, SceneStream& out) {
  copyBytes(in, out, RAW_BLOCK_SIZE * 2);  // rawBlock1, rawBlock2
  unsigned char flag = 0;
  if (!readSceneBytes(in, &flag, 1)) return;
  writeSceneBytes(out, &flag, 1);
  // optionalBlock1, optionalValue1
  if (flag != 0) copyBytes(in, out, RAW_BLOCK_SIZE + RAW_VALUE_SIZE);
  if (!readSceneBytes(in, &flag, 1)) return;
  writeSceneBytes(out, &flag, 1);
  if (flag != 0) copyBytes(in, out, RAW_BLOCK_SIZE);  // optionalBlock2
}

void rewriteMaterialTable(SceneStream& in, SceneStream& out,
                          void (*copyBlocks)(SceneStream&, SceneStream&)) {
  TableText text;
  std::int32_t materialCount = 0;
  if (!readSceneInt(in, materialCount)) return;
  writeSceneInt(out, materialCount);
  for (std::int32_t material = 0;
       material < materialCount && bothHealthy(in, out); ++material) {
    std::int32_t nameLength = 0;
    if (!readSceneInt(in, nameLength)) return;
    writeSceneInt(out, nameLength);
    readStoredName(in, &out, nameLength, text.line);
    text.line.append(": ");
    text.materialLength = text.line.size();
    copyBlocks(in, out);

    std::int32_t textureCount = 0;
    if (!readSceneInt(in, textureCount)) return;
    writeSceneInt(out, textureCount);
    for (std::int32_t texture = 0;
         texture < textureCount && bothHealthy(in, out); ++texture) {
      rewriteTextureRecord(in, out, text);
    }
  }
}

}  // namespace

void rewriteMaterialsV1(SceneStream& in, SceneStream& out) {
  rewriteMaterialTable(in, out, copyBlocksV1);
}

void rewriteMaterialsV2(SceneStream& in, SceneStream& out) {
  rewriteMaterialTable(in, out, copyBlocksV2);
}
