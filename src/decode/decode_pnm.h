// Netpbm files decoded by the tool: PBM, PGM and PPM in ASCII and raw, and PAM.
#ifndef VSC2DDS_DECODE_DECODE_PNM_H_
#define VSC2DDS_DECODE_DECODE_PNM_H_

#include <cstddef>

#include "decode/own_decode.h"
#include "format/pnm_header.h"

// Decodes the first image of a Netpbm file of `size` bytes at `bytes`
// whose header `header` passed checkPnm into `texels`, rows one after the
// other from the top, RGB, or RGBA where a PAM tuple type has alpha, and
// sets `view` on them (decodeRowsInto): each sample scaled from 0..maxval
// to 0..255 with rounding, grey in all three colours; a bitmap's set bit
// black. `rows`, where given, is told of each row as it arrives. Bytes
// after the image (a second image) are not read. Returns Failed, with
// `texels` empty, where an ASCII sample is not a number, a sample is above
// maxval or the raster ends early; throws std::bad_alloc when memory runs
// out. With `releaseAsRead`, `bytes` is a buffer of allocateMemory that is
// not read after the decode, and the decode gives back the rows it has read
// as it goes (ReleaseAsRead).
OwnDecode decodePnm(const unsigned char* bytes, std::size_t size, const PnmHeader& header,
                    UninitializedBytes& texels, LevelView& view, DecodedRows* rows = nullptr,
                    bool releaseAsRead = false);

#endif  // VSC2DDS_DECODE_DECODE_PNM_H_
