// A top level's four-colour halves made on other threads while its file is still being decoded, before the questions, so that the blocks do not wait for the whole decode.
#ifndef VSC2DDS_DDS_EARLY_HALVES_H_
#define VSC2DDS_DDS_EARLY_HALVES_H_

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "bc/dxt_blocks.h"
#include "image/decoded_rows.h"

// Told of a level's rows by its decode, makes the early colour halves of
// each block row whose texels are there (makeEarlyColourHalves), on up to
// `threads` - 1 threads beside the decoding one, until the decode is done.
// Block rows no thread reached by then are left to the encoder.
class EarlyHalves : public DecodedRows {
 public:
  explicit EarlyHalves(unsigned threads) : threads_(threads) {}
  ~EarlyHalves() override { done(); }
  EarlyHalves(const EarlyHalves&) = delete;
  EarlyHalves& operator=(const EarlyHalves&) = delete;

  void started(const LevelView& level) override;
  void rowsDecoded(unsigned rows) override;
  // Ends the threads once each has finished the block row it is on.
  void done() override;

  // Once done: one half for each block of the level, block rows from the
  // top, each from the left, NO_EARLY_HALF where none was made; null where
  // none were (with one thread, or when memory or threads ran out).
  const EarlyColourHalf* halves() const { return made_ ? halves_.data() : nullptr; }
  // Frees the halves.
  void clear();

 private:
  void makeRows();

  unsigned threads_;
  LevelView level_;
  unsigned blockRows_ = 0;
  std::vector<EarlyColourHalf> halves_;
  bool made_ = false;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  unsigned decodedRows_ = 0;
  unsigned nextBlockRow_ = 0;
  bool ending_ = false;
};

#endif  // VSC2DDS_DDS_EARLY_HALVES_H_
