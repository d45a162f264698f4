// IEEE half floats, as DDS, TIFF, OpenEXR and BC6H blocks store them.
#ifndef VSC2DDS_FORMAT_HALF_FLOAT_H_
#define VSC2DDS_FORMAT_HALF_FLOAT_H_

#include <cstdint>

// Returns the value of the unsigned float of `mantissaBits` bits of
// mantissa below 5 of exponent, biased by 15, held in the low bits of
// `bits` (R11G11B10's channels; a half's magnitude with 10): subnormals,
// infinity and NaN included.
float smallFloatValue(std::uint32_t bits, unsigned mantissaBits);

// Returns the value of the IEEE half float `half` (every one: subnormals,
// infinities, NaN).
float floatOfHalf(std::uint16_t half);

#endif  // VSC2DDS_FORMAT_HALF_FLOAT_H_
