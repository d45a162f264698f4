// The layout of an OpenEXR file as its check reads it: the first part's size and the channels it is shown from; the OpenEXR check, OpenEXR's guard.
#ifndef VSC2DDS_FORMAT_EXR_LAYOUT_H_
#define VSC2DDS_FORMAT_EXR_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How the texels come from the first part's channels.
enum class ExrShown {
  Rgb,          // R, G and B, and A where there is one
  Grey,         // the channel `grey` in all three colours, and A where there is one
  LumaChroma,   // Y, RY and BY (and A), made RGB by the library
};

struct ExrLayout {
  unsigned width = 0;  // of the first part's data window
  unsigned height = 0;
  ExrShown shown = ExrShown::Rgb;
  std::string grey;     // the channel of a grey image: Y, or the only one
  bool alpha = false;   // there is an A channel
  // The rows that one chunk of the first part holds: the scanlines of
  // its compression, or the tiles' height.
  unsigned chunkRows = 1;
  // Where the chunks of the first part's first level lie, in the order of
  // their rows (and across a row of tiles), where each lies after the one
  // before: the decode then reads the file front to back. Empty otherwise.
  std::vector<std::uint64_t> rowOrderedChunks;
  unsigned chunksAcross = 1;  // of a row of them
  // The part is tiled, or its scanlines are stored in the increasing order
  // its header states: the library then reads its chunks on several
  // threads. (Reading scanlines on threads, it refuses chunks stored in
  // another order than the header says, which it reads on one.)
  bool chunksReadOnThreads = false;
};

// Returns true for an OpenEXR file the library can be given: the magic
// number, version 2 and flags it knows; every header's attributes, each
// within the file; in every part a data window, a compression the library
// reads, tiles of sides whose samples the file's bytes can make, and a
// table of chunk offsets that fits in the file; a first part of flat
// (not deep) samples with channels it can show (ExrShown) sampled at every
// texel (but RY and BY), sides that pass sidesFit, no more sample bytes
// than the file can code (declaredFits), every chunk offset in the file
// past the tables, and, uncompressed, every chunk of the bytes its lines or
// tile hold. `layout` gets what it read.
bool checkExr(const unsigned char* bytes, std::size_t size, ExrLayout& layout);

#endif  // VSC2DDS_FORMAT_EXR_LAYOUT_H_
