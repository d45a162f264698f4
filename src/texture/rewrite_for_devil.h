// TGA and BMP files rewritten before DevIL reads them, where DevIL would misread them as they are.
#ifndef VSC2DDS_TEXTURE_REWRITE_FOR_DEVIL_H_
#define VSC2DDS_TEXTURE_REWRITE_FOR_DEVIL_H_

#include <cstddef>
#include <vector>

#include "check/image_check.h"

// Puts into `out` the file DevIL is to read in place of a well-formed TGA
// file and returns its type: a DDS file of the texels widened to 8 bits for
// 15- and 16-bit true colour (DevIL shifts them, so that white is 248, and
// drops the alpha bit), a TGA file without the colour map that true colour
// and grey carry unused (DevIL reads the map as texels), or one whose map
// of 15-bit entries is widened to 32 bits (DevIL refuses such maps).
// Returns ImageType::Unknown, with `out` unspecified, when DevIL reads the
// file right as it is. Throws std::bad_alloc when memory runs out.
ImageType tgaForDevil(const unsigned char* bytes, std::size_t size, std::vector<unsigned char>& out);

// Does the same for a well-formed BMP file: a DDS file of the texels
// widened to 8 bits for 16-bit texels and bit fields (DevIL shifts them and
// drops their alpha), or a BMP file with the 40-byte header for V4 and V5
// headers and with a full palette for 4-bit texels (DevIL refuses either).
ImageType bmpForDevil(const unsigned char* bytes, std::size_t size, std::vector<unsigned char>& out);

#endif  // VSC2DDS_TEXTURE_REWRITE_FOR_DEVIL_H_
