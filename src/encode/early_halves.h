// A top level's four-colour halves made on other threads while its file is still being decoded, before the questions, so that the blocks do not wait for the whole decode.
#ifndef VSC2DDS_ENCODE_EARLY_HALVES_H_
#define VSC2DDS_ENCODE_EARLY_HALVES_H_

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bc/dxt_blocks.h"
#include "image/decoded_rows.h"

// Told of a level's rows by its decode, makes the early colour halves of
// each block row whose texels are there (makeEarlyColourHalves), on up to
// `threads` - 1 threads beside the decoding one, until the decode is done.
// Block rows no thread reached by then are left to the encoder. A decoded
// block row wakes only the thread that waits for it. The first
// of those threads keeps the level's memory populated a few megabytes
// ahead of the rows decoded (populateMemory), so that the decoding thread
// does not wait for its pages, and a file whose data turns out to be junk
// costs no more memory than that.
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

  // Once done: the halves of block row `row` of the level, one for each
  // block from the left (NO_EARLY_HALF where the block has none); null for
  // the rows no thread made (all of them with one thread, for a level of
  // fewer than 8 block rows, or when memory or threads ran out).
  const EarlyColourHalf* halvesOfRow(unsigned row) const {
    return row < madeRows_ ? halves_.get() + std::size_t(row) * across_ : nullptr;
  }
  // True where the halves are of a level of the shape of `level`.
  bool fits(const LevelView& level) const {
    return level.width == level_.width && level.height == level_.height;
  }
  // Frees the halves.
  void clear();

  // Returns the block rows the threads have taken so far: each taken with
  // its texels decoded is made, even once the decode is done. Lets a caller
  // that must have rows made wait for them before done().
  unsigned takenRows();

 private:
  // A worker's wait for the rows of the block row it has taken.
  struct Waiter {
    std::condition_variable ready;
    unsigned needed = 0;  // the decoded rows it waits for; 0 when it waits for none
  };

  void makeRows(Waiter& waiter, bool populates);
  void populateAhead();

  unsigned threads_;
  LevelView level_;
  unsigned across_ = 0, blockRows_ = 0;
  // Written by the threads as they make each row, so that no thread waits
  // for the others' pages to be cleared.
  std::unique_ptr<EarlyColourHalf[]> halves_;
  // Rows are taken in order, and each one taken with its texels there is
  // made: once done, those before this are.
  unsigned madeRows_ = 0;
  std::vector<std::thread> workers_;
  // One for each worker, which the decode wakes alone when its rows are
  // there: waking every worker for each block row cost the decoding thread
  // a futex call for each sleeping worker, and them a wasted switch.
  std::vector<std::unique_ptr<Waiter>> waiters_;
  std::mutex mutex_;
  unsigned decodedRows_ = 0;
  std::size_t populated_ = 0;  // bytes of the level populated, by the first thread alone
  unsigned nextBlockRow_ = 0;
  bool ending_ = false;
};

#endif  // VSC2DDS_ENCODE_EARLY_HALVES_H_
