// DDS encoding in memory, so that the tool itself writes the file and sees every write error.
#ifndef VSC2DDS_TEXTURE_DDS_ENCODE_H_
#define VSC2DDS_TEXTURE_DDS_ENCODE_H_

#include <vector>

#include <IL/il.h>

// Encodes DevIL image `image`, with its mipmaps, as a DDS file in the DXTC
// format set last, and leaves `image` bound. Returns false when DevIL fails
// or memory runs out; `dds` is then unspecified.
bool encodeDds(ILuint image, std::vector<unsigned char>& dds);

#endif  // VSC2DDS_TEXTURE_DDS_ENCODE_H_
