// PCX files decoded by the tool where DevIL would misread them: 1-bit monochrome.
#ifndef VSC2DDS_DECODE_DECODE_PCX_H_
#define VSC2DDS_DECODE_DECODE_PCX_H_

#include <cstddef>

#include "format/pcx_header.h"
#include "image/rgba_image.h"

// Returns true when a PCX file whose header `header` passed checkPcx is one
// that decodePcx decodes: 1-bit monochrome, one plane.
bool pcxNeedsOwnDecode(const PcxHeader& header);

// Puts into `image` the texels of such a file at `bytes` as 8-bit RGBA with the top
// row first: a set bit white, a clear one black. The header's palette is
// not read, as GIMP and DevIL do not read it for monochrome files
// (most writers leave it black). Returns false, with `image` empty, when
// the file is not one; throws std::bad_alloc when memory runs out.
bool decodePcx(const unsigned char* bytes, const PcxHeader& header, RgbaImage& image);

#endif  // VSC2DDS_DECODE_DECODE_PCX_H_
