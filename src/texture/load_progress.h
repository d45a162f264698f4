// The progress line of a long image load: the share of the file's rows decoded, shown while the decode tells its rows.
#ifndef VSC2DDS_TEXTURE_LOAD_PROGRESS_H_
#define VSC2DDS_TEXTURE_LOAD_PROGRESS_H_

#include "common/progress_line.h"
#include "image/decoded_rows.h"

// Passes what a decode tells of its rows on to `next`, and draws `line` as
// "name: N % read" when it is due (progressLineIsDue), N the share of the
// level's rows decoded: a decode that tells its rows reads its file front
// to back. The caller erases the line once the load returns, before any
// question.
class LoadProgress : public DecodedRows {
 public:
  LoadProgress(ProgressLine& line, DecodedRows& next) : line_(line), next_(next) {}

  void started(const LevelView& level) override;
  void rowsDecoded(unsigned rows) override;
  void done() override { next_.done(); }

 private:
  ProgressLine& line_;
  DecodedRows& next_;
  unsigned height_ = 0;
};

#endif  // VSC2DDS_TEXTURE_LOAD_PROGRESS_H_
