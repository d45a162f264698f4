// TIFF files decoded by the tool through libtiff: the first page, its samples read by the tool where libtiff's RGBA reader would misread them and by that reader otherwise, turned upright.
#ifndef VSC2DDS_DECODE_DECODE_TIFF_H_
#define VSC2DDS_DECODE_DECODE_TIFF_H_

#include "format/tiff_file.h"
#include "image/rgba_image.h"

// Puts into `image` the first page `page` of a TIFF file that passed
// checkTiff as 8-bit RGBA with the top row first, as its Orientation tag
// says it shows (mirrored, turned or transposed). Grey, RGB, CMYK and CIE
// L*a*b* with extra samples beside them, and L*a*b* always, are read by the
// tool (TiffPage::samplesRead): the alpha is the sample ExtraSamples marks
// so, kept as stored where it is unassociated and divided out of the colour
// where it is associated, and L*a*b* is shown as sRGB shows it. libtiff's
// RGBA reader converts the rest: palettes, samples of fewer than 8 bits,
// YCbCr. 16-bit samples are rounded to 8. Returns false, with `image`
// empty, where a strip or tile does not decode; throws std::bad_alloc when
// memory runs out.
bool decodeTiff(const TiffPage& page, RgbaImage& image);

#endif  // VSC2DDS_DECODE_DECODE_TIFF_H_
