// The Netpbm headers (PBM, PGM, PPM in ASCII and raw, and PAM): the fields that decide the raster's layout; the Netpbm check: the header, both sides, and a raster the file's bytes can hold.
#include "format/pnm_header.h"

#include <cstdint>
#include <string>

#include "format/byte_view.h"
#include "format/declared_bytes.h"
#include "format/texture_side.h"

namespace {

bool isSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Far above any side or maxval the tool takes, and far below overflow.
const std::uint64_t NUMBER_LIMIT = std::uint64_t(1) << 40;

// Reads a decimal number at `at`, moving past it; false where there is
// none or it is past NUMBER_LIMIT.
bool readNumber(const ByteView& view, std::size_t& at, std::uint64_t& value) {
  if (at >= view.size || !isDigit(view.bytes[at])) return false;
  value = 0;
  while (at < view.size && isDigit(view.bytes[at])) {
    value = value * 10 + (view.bytes[at++] - '0');
    if (value > NUMBER_LIMIT) return false;
  }
  return true;
}

// Moves `at` past whitespace and comments, which run to the line's end.
void skipSpaceAndComments(const ByteView& view, std::size_t& at) {
  while (at < view.size) {
    if (view.bytes[at] == '#') {
      while (at < view.size && view.bytes[at] != '\n' && view.bytes[at] != '\r') ++at;
    } else if (isSpace(view.bytes[at])) {
      ++at;
    } else {
      return;
    }
  }
}

bool readNetpbmHeader(const ByteView& view, PnmHeader& header) {
  std::size_t at = 2;
  const bool bitmap = header.kind == 1 || header.kind == 4;
  std::uint64_t fields[3] = {0, 0, 1};
  for (int i = 0; i < (bitmap ? 2 : 3); ++i) {
    skipSpaceAndComments(view, at);
    if (!readNumber(view, at, fields[i])) return false;
  }
  // One whitespace byte ends the header; an ASCII raster may start later.
  if (at >= view.size || !isSpace(view.bytes[at])) return false;
  header.width = fields[0];
  header.height = fields[1];
  if (fields[2] < 1 || fields[2] > 65535) return false;
  header.maxval = static_cast<std::uint32_t>(fields[2]);
  header.channels = header.kind == 3 || header.kind == 6 ? 3 : 1;
  header.rasterAt = at + 1;
  return true;
}

// The tuple types the tool reads, with the depth each has.
struct TupleType {
  const char* name;
  unsigned depth;
};
const TupleType TUPLE_TYPES[] = {
    {"BLACKANDWHITE", 1}, {"BLACKANDWHITE_ALPHA", 2}, {"GRAYSCALE", 1},
    {"GRAYSCALE_ALPHA", 2}, {"RGB", 3},               {"RGB_ALPHA", 4},
};

bool readPamHeader(const ByteView& view, PnmHeader& header) {
  std::size_t at = 2;
  std::uint64_t width = 0, height = 0, depth = 0, maxval = 0;
  std::string tupleType;
  for (;;) {
    // A line: a comment, or a keyword and its value.
    while (at < view.size && isSpace(view.bytes[at])) ++at;
    if (at >= view.size) return false;
    if (view.bytes[at] == '#') {
      skipSpaceAndComments(view, at);
      continue;
    }
    std::string keyword;
    while (at < view.size && !isSpace(view.bytes[at]) && keyword.size() < 16) {
      keyword += static_cast<char>(view.bytes[at++]);
    }
    if (keyword == "ENDHDR") {
      // The raster starts after the line's end.
      if (at >= view.size || view.bytes[at] != '\n') return false;
      header.rasterAt = at + 1;
      break;
    }
    while (at < view.size && (view.bytes[at] == ' ' || view.bytes[at] == '\t')) ++at;
    std::uint64_t* number = keyword == "WIDTH"    ? &width
                            : keyword == "HEIGHT" ? &height
                            : keyword == "DEPTH"  ? &depth
                            : keyword == "MAXVAL" ? &maxval
                                                  : nullptr;
    if (number != nullptr) {
      if (*number != 0 || !readNumber(view, at, *number)) return false;
    } else if (keyword == "TUPLTYPE") {
      // Repeated lines are joined by a space; none the tool reads has one.
      if (!tupleType.empty()) return false;
      while (at < view.size && view.bytes[at] != '\n' && tupleType.size() < 32) {
        tupleType += static_cast<char>(view.bytes[at++]);
      }
      while (!tupleType.empty() && isSpace(static_cast<unsigned char>(tupleType.back()))) {
        tupleType.pop_back();
      }
    } else {
      return false;
    }
    while (at < view.size && (view.bytes[at] == ' ' || view.bytes[at] == '\t' ||
                              view.bytes[at] == '\r')) {
      ++at;
    }
    if (at >= view.size || view.bytes[at] != '\n') return false;
  }
  if (maxval < 1 || maxval > 65535 || depth < 1 || depth > 4) return false;
  if (!tupleType.empty()) {
    bool known = false;
    for (const TupleType& type : TUPLE_TYPES) {
      known = known || (tupleType == type.name && depth == type.depth);
    }
    if (!known) return false;
    if (tupleType.compare(0, 13, "BLACKANDWHITE") == 0 && maxval != 1) return false;
  }
  header.width = width;
  header.height = height;
  header.maxval = static_cast<std::uint32_t>(maxval);
  header.channels = static_cast<unsigned>(depth);
  return true;
}

}  // namespace

bool readPnmHeader(const ByteView& view, PnmHeader& header) {
  header = PnmHeader();
  if (view.size < 3 || view.bytes[0] != 'P' || view.bytes[1] < '1' || view.bytes[1] > '7' ||
      !isSpace(view.bytes[2])) {
    return false;
  }
  header.kind = view.bytes[1] - '0';
  return header.kind == 7 ? readPamHeader(view, header) : readNetpbmHeader(view, header);
}

bool checkPnm(const unsigned char* bytes, std::size_t size, PnmHeader& header) {
  if (!readPnmHeader(ByteView{bytes, size}, header) || !sidesFit(header.width, header.height)) {
    return false;
  }
  const std::uint64_t left = size - header.rasterAt;
  // An ASCII sample takes a byte at least; the decode reads their values.
  if (header.ascii()) return declaredFits(header.width * header.height * header.channels, left, UNCODED);
  return declaredFits(header.height * header.rawRowBytes(), left, UNCODED);
}
