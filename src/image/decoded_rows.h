// What a decode tells of a level while it decodes it, so that other threads can work on the rows that are there.
#ifndef VSC2DDS_IMAGE_DECODED_ROWS_H_
#define VSC2DDS_IMAGE_DECODED_ROWS_H_

#include "image/level_view.h"

// Called on the decoding thread, in this order: started once, rowsDecoded
// as rows arrive, and done once whenever started was called, whether the
// decode succeeds or fails.
class DecodedRows {
 public:
  virtual ~DecodedRows() = default;
  // `level` is where the texels go, top row first; they stay there, and
  // rows once decoded are not written again, until done returns.
  virtual void started(const LevelView& level) = 0;
  // Rows 0 to `rows` - 1 of the level hold their texels.
  virtual void rowsDecoded(unsigned rows) = 0;
  // Nothing more arrives; the texels may go once it returns.
  virtual void done() = 0;
};

#endif  // VSC2DDS_IMAGE_DECODED_ROWS_H_
