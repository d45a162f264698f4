// The PNG check: every chunk within the file with its CRC-32, IHDR first and sound, IDAT present, IEND at the end.
#ifndef VSC2DDS_FORMAT_PNG_CHUNKS_H_
#define VSC2DDS_FORMAT_PNG_CHUNKS_H_

#include <cstddef>

// Returns true for a well-formed PNG file (checkImage applies it).
bool checkPng(const unsigned char* bytes, std::size_t size);

#endif  // VSC2DDS_FORMAT_PNG_CHUNKS_H_
