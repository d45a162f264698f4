// An OpenEXR file's headers walked attribute by attribute, each within the file: what every part states of its window, channels, compression, tiles, type and chunks.
#ifndef VSC2DDS_FORMAT_EXR_HEADER_H_
#define VSC2DDS_FORMAT_EXR_HEADER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/byte_view.h"

// Sample types: 32-bit unsigned, half, float.
const std::int32_t EXR_UINT = 0, EXR_HALF = 1, EXR_FLOAT = 2;
// Level modes of tiles, and the rounding of a level's side (else down).
const unsigned EXR_ONE_LEVEL = 0, EXR_MIPMAP_LEVELS = 1, EXR_RIPMAP_LEVELS = 2;
const unsigned EXR_ROUND_UP = 1;

struct ExrChannel {
  std::string name;
  std::int32_t type = 0;
  std::int32_t xSampling = 0, ySampling = 0;
};

// What one part's header states. Where an attribute is given twice, the
// last one holds, as in the library.
struct ExrPart {
  bool hasWindow = false;
  std::int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool hasChannels = false;
  std::vector<ExrChannel> channels;
  int compression = -1;
  bool hasTiles = false;
  std::uint32_t tileWidth = 0, tileHeight = 0;
  unsigned levelMode = 0, rounding = 0;
  bool hasType = false;
  std::string type;
  std::int64_t chunkCount = 0;  // as the header states it; 0 where it does not
  int lineOrder = 0;  // as the header states it: 0 increasing Y, 1 decreasing, 2 random
  // What the part is, from the version's flags for a single part (whose
  // type, where given, must agree) or from its type for one of several.
  bool tiled = false;
  bool deep = false;
};

// The sides of a part's data window, which must end after it begins.
inline std::uint64_t widthOf(const ExrPart& part) { return std::uint64_t(part.maxX - part.minX + 1); }
inline std::uint64_t heightOf(const ExrPart& part) { return std::uint64_t(part.maxY - part.minY + 1); }

// The headers of an OpenEXR file.
struct ExrHeaders {
  bool multiPart = false;
  std::vector<ExrPart> parts;  // at least one
  std::size_t tablesAt = 0;    // where the chunk offset tables begin, after the headers
};

// Returns the format's signed 32-bit integer of the little-endian `bits`.
std::int32_t exrInt(std::uint32_t bits);

// Reads the headers of the file `view`: the magic number, version 2 and no
// flags but the format's, then one header, or for several parts headers up
// to an empty one, each attribute's name and type ended within the file
// and its value of the length it states; the window, channel list,
// compression, tiles, type and chunk count of their own type and size.
// Returns false where any of it does not hold.
bool readExrHeaders(const ByteView& view, ExrHeaders& headers);

#endif  // VSC2DDS_FORMAT_EXR_HEADER_H_
