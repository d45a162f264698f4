// Work on independent rows spread over the machine's threads in contiguous bands.
#include "image/bands.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// Splits a range of rows into contiguous bands, runs each on its own thread and blocks the caller
// until all have ended. The bands and the caller share a count of running bands and an
// out-of-memory flag, both guarded by one mutex. A band whose thread cannot start runs on the
// calling thread instead. Running out of memory in a band is rethrown to the caller only after
// every thread is joined.
const auto WAIT_INTERVAL = std::chrono::milliseconds(50);

// What the bands share with the calling thread.
struct Bands {
  std::mutex mutex;
  std::condition_variable ended;
  std::size_t running = 0;
  bool outOfMemory = false;
};

// `work` may throw only std::bad_alloc here: any other exception leaving a thread's function ends
// the process.
void runBand(const std::function<void(std::size_t, std::size_t)>& work, std::size_t first,
             std::size_t end, Bands& bands) {
  bool outOfMemory = false;
  try {
    work(first, end);
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  std::lock_guard<std::mutex> lock(bands.mutex);
  bands.outOfMemory = bands.outOfMemory || outOfMemory;
  --bands.running;
  bands.ended.notify_all();
}

}  // namespace

unsigned hardwareThreads() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
#endif
  // hardware_concurrency may return 0 where the count is unknown.
  return std::max(1u, std::thread::hardware_concurrency());
}

void runInBands(std::size_t count, unsigned threads, std::size_t minimumBand,
                const std::function<void(std::size_t, std::size_t)>& work,
                const std::function<void()>& whileWaiting) {
  if (count == 0) return;
  // Rounds down so that no band falls below the minimum: 100 rows with a minimum of 30 give at
  // most 3 bands.
  const std::size_t most = std::max<std::size_t>(1, count / std::max<std::size_t>(1, minimumBand));
  const std::size_t bandCount = std::min<std::size_t>(std::max(1u, threads), most);
  if (bandCount == 1 && !whileWaiting) {
    work(0, count);
    return;
  }
  Bands bands;
  std::vector<std::thread> started;
  std::vector<std::pair<std::size_t, std::size_t>> leftOver;
  started.reserve(bandCount);
  for (std::size_t band = 0; band < bandCount; ++band) {
    // Neighbouring bands share a bound, so no row is missed or done twice: 10 rows in 3 bands give
    // 0-3, 3-6 and 6-10, ends excluded.
    const std::size_t first = count * band / bandCount, end = count * (band + 1) / bandCount;
    {
      std::lock_guard<std::mutex> lock(bands.mutex);
      // Counted before the thread starts, as a quick band could otherwise decrement first and wrap
      // the unsigned count.
      ++bands.running;
    }
    try {
      started.emplace_back(runBand, std::cref(work), first, end, std::ref(bands));
    } catch (const std::system_error&) {
      std::lock_guard<std::mutex> lock(bands.mutex);
      --bands.running;
      leftOver.emplace_back(first, end);
    } catch (const std::bad_alloc&) {
      std::lock_guard<std::mutex> lock(bands.mutex);
      --bands.running;
      leftOver.emplace_back(first, end);
    }
  }
  bool outOfMemory = false;
  try {
    for (const auto& band : leftOver) work(band.first, band.second);
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  {
    std::unique_lock<std::mutex> lock(bands.mutex);
    while (bands.running > 0) {
      if (whileWaiting) {
        // Unlocked so that bands can report their end during the callback.
        lock.unlock();
        // Nothing it throws may leave a band running unjoined.
        try {
          whileWaiting();
        } catch (...) {
        }
        lock.lock();
      }
      bands.ended.wait_for(lock, WAIT_INTERVAL, [&] { return bands.running == 0; });
    }
    outOfMemory = outOfMemory || bands.outOfMemory;
  }
  for (std::thread& thread : started) thread.join();
  if (outOfMemory) throw std::bad_alloc();
}
