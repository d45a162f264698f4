// The TGA header: its fields, the colour map's size and where the texels start.
#include "format/tga_header.h"

bool readTgaHeader(const ByteView& view, TgaHeader& h) {
  return view.has(0, TGA_HEADER_SIZE) && view.u8(0, h.idLength) && view.u8(1, h.mapType) &&
         view.u8(2, h.imageType) && view.le16(3, h.mapFirst) && view.le16(5, h.mapLength) &&
         view.u8(7, h.mapEntryBits) && view.le16(12, h.width) && view.le16(14, h.height) &&
         view.u8(16, h.bits) && view.u8(17, h.descriptor);
}
