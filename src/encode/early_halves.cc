// A top level's four-colour halves made on other threads while its file is still being decoded, before the questions, so that the blocks do not wait for the whole decode.
#include "encode/early_halves.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "common/interrupt.h"
#include "common/memory.h"
#include "format/block_format.h"

namespace {

// Fewer block rows than these decode before threads could start on them.
const unsigned MIN_EARLY_BLOCK_ROWS = 8;

// How far ahead of the rows decoded the level's pages are populated: a few
// block rows' time of any decode, and a bound on what a file whose data is
// junk from its first row costs.
const std::size_t POPULATE_AHEAD_BYTES = 2 * LARGE_BUFFER_BYTES;

}  // namespace

void EarlyHalves::started(const LevelView& level) {
  if (threads_ < 2 || level.width == 0 || blocksAcross(level.height) < MIN_EARLY_BLOCK_ROWS) return;
  level_ = level;
  across_ = blocksAcross(level.width);
  blockRows_ = blocksAcross(level.height);
  try {
    halves_.reset(new EarlyColourHalf[std::size_t(across_) * blockRows_]);
    const unsigned workers = std::min(threads_ - 1, blockRows_);
    for (unsigned t = 0; t < workers; ++t) waiters_.push_back(std::make_unique<Waiter>());
    for (unsigned t = 0; t < workers; ++t) {
      workers_.emplace_back([this, &waiter = *waiters_[t], first = t == 0] {
        keepInterruptsOffThisThread();
        makeRows(waiter, first);
      });
    }
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {
    // The threads that started make the halves.
  }
}

void EarlyHalves::rowsDecoded(unsigned rows) {
  // Only a block row's last row lets a thread on.
  if (workers_.empty() || (rows % 4 != 0 && rows != level_.height)) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  decodedRows_ = rows;
  for (const std::unique_ptr<Waiter>& waiter : waiters_) {
    if (waiter->needed != 0 && waiter->needed <= rows) waiter->ready.notify_one();
  }
}

void EarlyHalves::done() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
    for (const std::unique_ptr<Waiter>& waiter : waiters_) waiter->ready.notify_one();
  }
  if (workers_.empty()) return;
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
  waiters_.clear();
  const unsigned decodedBlockRows =
      decodedRows_ == level_.height ? blockRows_ : decodedRows_ / 4;
  madeRows_ = std::min(nextBlockRow_, decodedBlockRows);
}

unsigned EarlyHalves::takenRows() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return nextBlockRow_;
}

void EarlyHalves::clear() {
  madeRows_ = 0;
  halves_.reset();
}

void EarlyHalves::populateAhead() {
  // The decode writes its rows in order, a few at a time. Each span is
  // populated before the decode gets there, and no further ahead than
  // POPULATE_AHEAD_BYTES.
  const std::size_t rowBytes = std::size_t(level_.width) * level_.layout.channels;
  const std::size_t size = rowBytes * level_.height;
  std::size_t decoded = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (ending_) return;
    decoded = std::size_t(decodedRows_) * rowBytes;
  }
  const std::size_t until = std::min(size, decoded + POPULATE_AHEAD_BYTES);
  while (populated_ < until) {
    const std::size_t span = std::min(LARGE_BUFFER_BYTES, until - populated_);
    populateMemory(level_.texels + populated_, span);
    populated_ += span;
  }
}

void EarlyHalves::makeRows(Waiter& waiter, bool populates) {
  for (;;) {
    if (populates) populateAhead();
    unsigned row = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (ending_ || nextBlockRow_ == blockRows_) return;
      row = nextBlockRow_++;
      const unsigned needed = std::min(4 * row + 4, level_.height);
      waiter.needed = needed;
      waiter.ready.wait(lock, [&] { return decodedRows_ >= needed || ending_; });
      waiter.needed = 0;
      if (decodedRows_ < needed) return;
    }
    makeEarlyColourHalves(level_, row, row + 1, halves_.get() + std::size_t(row) * across_);
  }
}
