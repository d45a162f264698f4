// Work on independent rows spread over the machine's threads in contiguous bands.
#include "common/thread_bands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "common/interrupt.h"

#if defined(__linux__)
#include <sched.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace {

const auto WAIT_INTERVAL = std::chrono::milliseconds(50);

// Each thread gets about this many bands, taken in turn from a shared
// cursor: rows cost unlike amounts (sky against foliage, clear against
// cut-out texels, blocks begun while the file decoded against the rest),
// and a thread whose bands went quickly takes more. The last band taken
// is the time the others may wait.
const std::size_t BANDS_A_THREAD = 16;

// What the bands share with the calling thread.
struct Bands {
  std::size_t count = 0;
  std::size_t bandCount = 0;
  std::atomic<std::size_t> next{0};  // the first band no thread has taken yet
  std::mutex mutex;
  std::condition_variable ended;
  std::size_t running = 0;
  bool outOfMemory = false;
};

// Runs the bands not taken yet, one after the other, until none is left or
// one runs out of memory. Returns false in that case.
bool takeBands(const std::function<void(std::size_t, std::size_t)>& work, Bands& bands) {
  try {
    for (std::size_t band = bands.next++; band < bands.bandCount; band = bands.next++) {
      work(bands.count * band / bands.bandCount, bands.count * (band + 1) / bands.bandCount);
    }
  } catch (const std::bad_alloc&) {
    bands.next = bands.bandCount;  // the others stop at their next band
    return false;
  }
  return true;
}

void runBand(const std::function<void(std::size_t, std::size_t)>& work, Bands& bands) {
  keepInterruptsOffThisThread();
  const bool outOfMemory = !takeBands(work, bands);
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
#elif defined(_WIN32)
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned count = 0;
    for (; process != 0; process &= process - 1) ++count;
    return count;
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

void runInBands(std::size_t count, unsigned threads, std::size_t minimumBand,
                const std::function<void(std::size_t, std::size_t)>& work,
                const std::function<void()>& whileWaiting) {
  if (count == 0) return;
  const std::size_t most = std::max<std::size_t>(1, count / std::max<std::size_t>(1, minimumBand));
  const std::size_t threadCount = std::min<std::size_t>(std::max(1u, threads), most);
  if (threadCount == 1 && !whileWaiting) {
    work(0, count);
    return;
  }
  Bands bands;
  bands.count = count;
  bands.bandCount = std::min(most, threadCount * BANDS_A_THREAD);
  std::vector<std::thread> started;
  started.reserve(threadCount);
  for (std::size_t thread = 0; thread < threadCount; ++thread) {
    {
      std::lock_guard<std::mutex> lock(bands.mutex);
      ++bands.running;
    }
    try {
      started.emplace_back(runBand, std::cref(work), std::ref(bands));
    } catch (const std::exception&) {
      // std::system_error or std::bad_alloc, the two ways a thread fails
      // to start: the threads started so far take its bands.
      std::lock_guard<std::mutex> lock(bands.mutex);
      --bands.running;
      break;
    }
  }
  // With no thread started the calling thread runs every band itself.
  bool outOfMemory = started.empty() && !takeBands(work, bands);
  {
    std::unique_lock<std::mutex> lock(bands.mutex);
    while (bands.running > 0) {
      if (whileWaiting) {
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
