// The frame header of a JPEG file: its size and the sampling of each component; the JPEG check: every marker segment within the file, one sound frame header, scans that hold a code for every block, and the end-of-image marker.
#ifndef VSC2DDS_FORMAT_JPEG_FRAME_H_
#define VSC2DDS_FORMAT_JPEG_FRAME_H_

#include <cstddef>
#include <cstdint>

const std::uint32_t JPEG_MOST_COMPONENTS = 4;  // grey, YCbCr, CMYK or YCCK

struct JpegFrame {
  std::uint32_t width = 0, height = 0, components = 0;
  std::uint32_t id[JPEG_MOST_COMPONENTS] = {}, horizontal[JPEG_MOST_COMPONENTS] = {},
                vertical[JPEG_MOST_COMPONENTS] = {};
  std::uint32_t maxHorizontal = 1, maxVertical = 1;

  // Four components are inks, CMYK or YCCK: libjpeg hands them on as they
  // are, which DevIL would take for RGBA.
  bool inks() const { return components == 4; }
};

// Returns true for a well-formed JPEG file, with what its check read
// (checkImage applies it).
bool checkJpeg(const unsigned char* bytes, std::size_t size, JpegFrame& frame);

#endif  // VSC2DDS_FORMAT_JPEG_FRAME_H_
