// DXT colour blocks fitted here: texels ordered along their principal axis, a search of cuts of that order into the block's colours with endpoints rounded as stored, endpoints rounded best for the indices, and exact tables for one colour.
#ifndef VSC2DDS_BC_COLOUR_BLOCK_H_
#define VSC2DDS_BC_COLOUR_BLOCK_H_

// Writes at `out` the 8-byte colour block (two 5:6:5 endpoints, then 2-bit
// indices in rows from the top) whose colours come closest, in summed
// squared error over R, G and B as the block decodes (decompressBlocks), to
// the 16 texels of `rgba` (RGBA in rows from the top; alpha unread). With
// `threeColours`, DXT1's three-colour mode competes too, its fourth index
// (transparent black) unused, so that every texel stays opaque; without it
// the block has four colours, as DXT3 and DXT5 colour halves always decode.
// The same texels always give the same bytes.
void encodeColourBlock(const unsigned char rgba[64], bool threeColours, unsigned char out[8]);

// Given at `block` the four-colour block encodeColourBlock(rgba, false, ...)
// wrote, leaves there what encodeColourBlock(rgba, true, ...) writes: the
// three-colour mode, searched now, where it errs less. A four-colour half
// made before the format was known becomes DXT1's block this way.
void addThreeColours(const unsigned char rgba[64], unsigned char block[8]);

#endif  // VSC2DDS_BC_COLOUR_BLOCK_H_
