// The largest texture side the tool reads or writes.
#ifndef VSC2DDS_FORMAT_TEXTURE_SIDE_H_
#define VSC2DDS_FORMAT_TEXTURE_SIDE_H_

// The largest side of a texture that Direct3D 11 and 12 hardware samples.
const unsigned MAX_TEXTURE_SIDE = 16384;

#endif  // VSC2DDS_FORMAT_TEXTURE_SIDE_H_
