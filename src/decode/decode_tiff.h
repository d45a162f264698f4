// TIFF files decoded by the tool through libtiff: the first page, its samples read by the tool where libtiff's RGBA reader would misread them and by that reader otherwise, turned upright.
#ifndef VSC2DDS_DECODE_DECODE_TIFF_H_
#define VSC2DDS_DECODE_DECODE_TIFF_H_

#include "decode/own_decode.h"
#include "format/tiff_file.h"

// Decodes the first page `page` of a TIFF file that passed checkTiff into
// `texels` with the top row first, as its Orientation tag says it shows
// (mirrored, turned or transposed), and sets `view` on them
// (decodeRowsInto): RGB where the tool reads the samples and there is no
// alpha, else RGBA. Grey, RGB, CMYK and CIE L*a*b* samples, with extra
// samples beside them or without, are read by the tool (TiffPage::
// samplesRead): the alpha is the sample ExtraSamples marks so, kept as
// stored where it is unassociated and divided out of the colour where it is
// associated, and L*a*b* is shown as sRGB shows it. libtiff's RGBA reader
// converts the rest: samples it alone reads, YCbCr. 16-bit samples are
// rounded to 8. `rows`, where given, is told of each row (of each row of
// tiles) as it arrives where the page shows as stored, of them all at the
// end where it is turned. Returns Failed, with `texels` empty, where a strip
// or tile does not decode; throws std::bad_alloc when memory runs out.
OwnDecode decodeTiff(const TiffPage& page, UninitializedBytes& texels, LevelView& view,
                     DecodedRows* rows = nullptr);

#endif  // VSC2DDS_DECODE_DECODE_TIFF_H_
