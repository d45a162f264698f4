// An OpenEXR file's headers walked attribute by attribute, each within the file: what every part states of its window, channels, compression, tiles, type and chunks.
#include "format/exr_header.h"

#include <cstring>

namespace {

const std::uint32_t MAGIC = 20000630;
const std::uint32_t VERSION = 2;
// The version's flags: single-part tiles, names of up to 255 bytes, deep
// samples, several parts.
const std::uint32_t TILED = 0x200, LONG_NAMES = 0x400, NON_IMAGE = 0x800, MULTI_PART = 0x1000;
const std::uint32_t KNOWN_FLAGS = TILED | LONG_NAMES | NON_IMAGE | MULTI_PART;
// The bytes of the magic number and the version, before the first header.
const std::size_t HEADER_AT = 8;

// Reads the zero-ended string at `at`, no longer than `most` bytes, into
// `text` and moves `at` past its zero byte. False where it runs on.
bool readName(const ByteView& view, std::size_t& at, std::size_t most, std::string& text) {
  if (at >= view.size) return false;
  const char* start = reinterpret_cast<const char*>(view.bytes + at);
  const std::size_t length = strnlen(start, view.size - at);
  if (length == view.size - at || length > most) return false;
  text.assign(start, length);
  at += length + 1;
  return true;
}

// A channel list: entries of a name, the sample type, a linear flag and
// three reserved bytes, and the two samplings, ended by a zero byte.
bool readChannels(const ByteView& value, std::size_t most, std::vector<ExrChannel>& channels) {
  channels.clear();
  std::size_t at = 0;
  for (;;) {
    if (!value.has(at, 1)) return false;
    if (value.bytes[at] == 0) return at + 1 == value.size;
    ExrChannel channel;
    std::uint32_t type = 0, x = 0, y = 0;
    if (!readName(value, at, most, channel.name) || !value.le32(at, type) ||
        !value.le32(at + 8, x) || !value.le32(at + 12, y)) {
      return false;
    }
    channel.type = exrInt(type);
    channel.xSampling = exrInt(x);
    channel.ySampling = exrInt(y);
    channels.push_back(channel);
    at += 16;
  }
}

// Reads one attribute's value into `part` where the check needs it. False
// for a value of another type or size than its name asks.
bool readAttribute(const std::string& name, const std::string& type, const ByteView& value,
                   std::size_t mostName, ExrPart& part) {
  std::uint32_t word = 0;
  if (name == "dataWindow") {
    std::uint32_t box[4];
    if (type != "box2i" || value.size != 16) return false;
    for (int i = 0; i < 4; ++i) value.le32(std::size_t(i) * 4, box[i]);
    part.minX = exrInt(box[0]);
    part.minY = exrInt(box[1]);
    part.maxX = exrInt(box[2]);
    part.maxY = exrInt(box[3]);
    part.hasWindow = true;
  } else if (name == "channels") {
    if (type != "chlist" || !readChannels(value, mostName, part.channels)) return false;
    part.hasChannels = true;
  } else if (name == "compression") {
    if (type != "compression" || value.size != 1) return false;
    part.compression = value.bytes[0];
  } else if (name == "tiles") {
    if (type != "tiledesc" || value.size != 9) return false;
    value.le32(0, part.tileWidth);
    value.le32(4, part.tileHeight);
    part.levelMode = value.bytes[8] & 0xF;
    part.rounding = value.bytes[8] >> 4;
    part.hasTiles = true;
  } else if (name == "type") {
    if (type != "string") return false;
    part.type.assign(reinterpret_cast<const char*>(value.bytes), value.size);
    part.hasType = true;
  } else if (name == "lineOrder") {
    if (type != "lineOrder" || value.size != 1) return false;
    part.lineOrder = value.bytes[0];
  } else if (name == "chunkCount") {
    if (type != "int" || !value.le32(0, word) || value.size != 4) return false;
    part.chunkCount = exrInt(word);
  }
  return true;
}

// Reads the header at `at`, attributes up to the zero byte that ends it,
// each a name, a type and a value of the length it states, within the file.
bool readHeader(const ByteView& view, std::size_t& at, std::size_t mostName, ExrPart& part) {
  for (;;) {
    if (!view.has(at, 1)) return false;
    if (view.bytes[at] == 0) {
      ++at;
      return true;
    }
    std::string name, type;
    std::uint32_t length = 0;
    if (!readName(view, at, mostName, name) || !readName(view, at, mostName, type) ||
        !view.le32(at, length) || !view.has(at + 4, length)) {
      return false;
    }
    at += 4;
    if (!readAttribute(name, type, ByteView{view.bytes + at, length}, mostName, part)) return false;
    at += length;
  }
}

bool isTiledType(const std::string& type) { return type == "tiledimage" || type == "deeptile"; }
bool isDeepType(const std::string& type) { return type == "deepscanline" || type == "deeptile"; }
bool isKnownType(const std::string& type) {
  return type == "scanlineimage" || type == "tiledimage" || isDeepType(type);
}

}  // namespace

std::int32_t exrInt(std::uint32_t bits) {
  return bits < 0x80000000u ? std::int32_t(bits) : -std::int32_t(~bits) - 1;
}

bool readExrHeaders(const ByteView& view, ExrHeaders& headers) {
  std::uint32_t magic = 0, version = 0;
  if (!view.le32(0, magic) || !view.le32(4, version) || magic != MAGIC ||
      (version & 0xFF) != VERSION || (version & ~0xFFu & ~KNOWN_FLAGS) != 0) {
    return false;
  }
  headers.multiPart = (version & MULTI_PART) != 0;
  if (headers.multiPart && (version & TILED) != 0) return false;
  const std::size_t mostName = (version & LONG_NAMES) != 0 ? 255 : 31;
  headers.parts.clear();
  std::size_t at = HEADER_AT;
  for (;;) {
    headers.parts.emplace_back();
    ExrPart& part = headers.parts.back();
    if (!readHeader(view, at, mostName, part)) return false;
    if (headers.multiPart) {
      if (!part.hasType) return false;
      part.tiled = isTiledType(part.type);
      part.deep = isDeepType(part.type);
    } else {
      part.tiled = (version & TILED) != 0;
      part.deep = (version & NON_IMAGE) != 0;
      if (part.hasType && (isTiledType(part.type) != part.tiled || isDeepType(part.type) != part.deep)) {
        return false;
      }
    }
    if (part.hasType && !isKnownType(part.type)) return false;
    if (!headers.multiPart) break;
    if (!view.has(at, 1)) return false;
    if (view.bytes[at] == 0) {
      ++at;
      break;
    }
  }
  headers.tablesAt = at;
  return true;
}
