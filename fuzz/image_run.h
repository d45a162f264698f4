// One fuzz input through the whole image conversion in memory: the check, DevIL's load, the faces, mipmaps, blocks and DDS bytes.
#ifndef VSC2DDS_FUZZ_IMAGE_RUN_H_
#define VSC2DDS_FUZZ_IMAGE_RUN_H_

#include <cstddef>
#include <cstdint>
#include <string>

// The first byte of `data` picks the file's name (bits 0 and 1: ".png",
// ".tga", ".pcx" or no extension; bit 5 set, ".ico" whatever they say),
// whether to build mipmaps (bit 2) and the format (bits 3 and 4: DXT1, DXT3,
// else DXT5); the rest is the file. Runs the conversion the tool runs
// (images of more than 2^20 texels loaded, not encoded) and returns "" when
// it held together, or what went wrong: a loaded image that gives no DDS
// file, or one of the wrong size.
std::string convertImageInMemory(const std::uint8_t* data, std::size_t size);

// The file name that the first byte of an input picks.
std::string fuzzFileName(std::uint8_t first);

#endif  // VSC2DDS_FUZZ_IMAGE_RUN_H_
