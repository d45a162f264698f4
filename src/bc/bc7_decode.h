// BC7 blocks decoded to texels as Direct3D defines the format: every mode, partition, rotation and index set.
#ifndef VSC2DDS_BC_BC7_DECODE_H_
#define VSC2DDS_BC_BC7_DECODE_H_

// Decodes the 16-byte BC7 block at `block` into its 16 texels as 8-bit
// RGBA at `rgba`, rows from the top: the mode the lowest set bit of the
// first byte names, its partition into subsets, endpoints of each subset
// with their p-bits widened to 8 bits by repeating their top bits, indices
// weighted by the format's tables, and for modes 4 and 5 the channel swapped
// with alpha and the second index set. A block of no mode (a first byte of
// 0) is transparent black, as Direct3D decodes it.
void decodeBc7Block(const unsigned char* block, unsigned char* rgba);

#endif  // VSC2DDS_BC_BC7_DECODE_H_
