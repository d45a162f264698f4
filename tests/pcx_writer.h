// Test helper: PCX files written by hand, header and run-length data.
#ifndef VSC2DDS_TESTS_PCX_WRITER_H_
#define VSC2DDS_TESTS_PCX_WRITER_H_

#include <string>

// Returns the 128-byte header of a `width` x `height` PCX file (version 5,
// run-length encoded) of `planes` planes of `bits` a texel, lines of
// `lineBytes`, with `headerPalette` (at most 48 bytes) in its palette field.
std::string pcxHeader(unsigned width, unsigned height, unsigned bits, unsigned planes,
                      unsigned lineBytes, const std::string& headerPalette = "");

// Returns `line` as its run-length data: each byte as it is, those of 0xC0
// and more behind a run of one.
std::string pcxRunsOf(const std::string& line);

#endif  // VSC2DDS_TESTS_PCX_WRITER_H_
