// DDS files rewritten before DevIL reads them: the top level of each face alone, with room for DevIL's wide reads.
#ifndef VSC2DDS_DDS_DDS_FOR_DEVIL_H_
#define VSC2DDS_DDS_DDS_FOR_DEVIL_H_

#include <cstddef>
#include <vector>

// Puts into `top` the DDS file of the same texture with the top level of
// each face alone, and for uncompressed texels of fewer than 4 bytes with a
// linear size that covers 4 spare bytes after each face. Returns false, and
// leaves `top` unspecified, when the file is not well-formed, is a volume
// texture, or needs neither. DevIL 1.7.8 leaks the chains of a cube map's
// faces, which the tool drops anyway, and reads such texels 4 bytes at a
// time, up to 3 bytes past the end of what it read from the file.
bool ddsTopLevelsOnly(const unsigned char* bytes, std::size_t size,
                      std::vector<unsigned char>& top);

#endif  // VSC2DDS_DDS_DDS_FOR_DEVIL_H_
