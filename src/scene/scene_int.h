// Scene integers: every count, length and version is a signed 32-bit little-endian value.
#ifndef VSC2DDS_SCENE_SCENE_INT_H_
#define VSC2DDS_SCENE_SCENE_INT_H_

#include <cstdint>

const unsigned SCENE_INT_SIZE = 4;

// Returns the two's-complement value of the four little-endian bytes at `bytes`.
std::int32_t decodeSceneInt(const unsigned char* bytes);

// Stores `value` as four little-endian two's-complement bytes at `bytes`.
void encodeSceneInt(std::int32_t value, unsigned char* bytes);

#endif  // VSC2DDS_SCENE_SCENE_INT_H_
