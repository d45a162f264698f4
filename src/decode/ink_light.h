// The light an ink leaves of white beside the black ink, as the tool turns CMYK into RGB wherever no library decides it.
#ifndef VSC2DDS_DECODE_INK_LIGHT_H_
#define VSC2DDS_DECODE_INK_LIGHT_H_

// Returns the 8-bit light left where an ink leaves `inkLight` of white and
// the black ink `blackLight` (each 0 to 255, 255 where there is no ink):
// their product, rounded.
inline unsigned char lightLeftByInks(unsigned inkLight, unsigned blackLight) {
  return static_cast<unsigned char>((inkLight * blackLight + 127) / 255);
}

#endif  // VSC2DDS_DECODE_INK_LIGHT_H_
