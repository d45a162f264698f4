// The ICO and CUR check: the directory, every entry's image header within the file, and the chosen image: a DIB whose rows and mask fit it, or a PNG file that passes the PNG check.
#include "check/image_check.h"
#include "format/byte_view.h"
#include "format/ico_layout.h"
#include "format/texture_side.h"

bool checkIco(const unsigned char* bytes, std::size_t size, IcoLayout& layout) {
  if (!readIcoLayout(ByteView{bytes, size}, layout) || !sidesFit(layout.width, layout.height)) {
    return false;
  }
  return !layout.png || checkPng(bytes + layout.at, layout.size);
}
