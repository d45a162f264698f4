// DDS files made for DevIL to read: the top level of each face alone, and uncompressed texels of any layout widened to 8-bit BGRA.
#ifndef VSC2DDS_DDS_DDS_FOR_DEVIL_H_
#define VSC2DDS_DDS_DDS_FOR_DEVIL_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "check/masks.h"

// Puts into `out` the DDS file that DevIL is to read in place of a
// well-formed DDS file: the top level of each face alone (DevIL 1.7.8 leaks
// the chains of a cube map's faces, which the tool drops anyway), and for
// uncompressed texels the same texels as 32-bit A8R8G8B8, decoded by
// appendWidenedTexels (DevIL widens narrow channels by shifting, so that a
// stored maximum does not come out as 255, misreads 10-bit channels and
// reads 8-bit luminance with alpha past its buffer). Returns false, and
// leaves `out` unspecified, when the file is not well-formed or DevIL can
// read it as it is. Throws std::bad_alloc when memory runs out.
bool ddsForDevil(const unsigned char* bytes, std::size_t size, std::vector<unsigned char>& out);

// Returns the header of a DDS file of `faces` (1, or 6 for a cube map)
// `width` x `height` faces of one level of 32-bit A8R8G8B8 texels.
std::vector<unsigned char> bgraDdsHeader(unsigned width, unsigned height, unsigned faces);

// Appends to `out` `count` texels of `texelBytes` little-endian bytes each
// at `texels` as 8-bit B, G, R, A: each channel of `masks` widened from its
// bits to 8 by rounding its fraction of the full range, so that a stored
// maximum is 255. A layout without an alpha mask is opaque; one without
// green and blue masks is grey, its red mask filling all three.
void appendWidenedTexels(const unsigned char* texels, std::size_t count, unsigned texelBytes,
                         const TexelMasks& masks, std::vector<unsigned char>& out);

#endif  // VSC2DDS_DDS_DDS_FOR_DEVIL_H_
