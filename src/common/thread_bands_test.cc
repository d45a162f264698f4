// Tests of the bands that spread independent rows over threads.
#include "common/thread_bands.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <pthread.h>

#include <csignal>
#endif

namespace {

TEST(BandsTest, EveryItemIsWorkedOnceInContiguousBandsOfAtLeastTheMinimum) {
  struct Case {
    std::size_t count;
    unsigned threads;
    std::size_t minimum;
  };
  // The first two counts are below their minimum and the last asks for one thread, so each runs as
  // a single call on the calling thread. The others are cut into bands: 100 items at a minimum of
  // 7 allow 100 / 7 = 14 bands, fewer than 3 threads times 16, and 100 * band / 14 makes them 7 or
  // 8 items long.
  const Case cases[] = {{1, 4, 8}, {7, 2, 8}, {64, 2, 8}, {100, 3, 7}, {1027, 2, 8}, {1000, 7, 1},
                        {5, 1, 1}};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.count) + " items, " + std::to_string(c.threads) +
                             " threads, bands of at least " + std::to_string(c.minimum);
    std::vector<std::atomic<int>> worked(c.count);
    std::mutex mutex;
    std::vector<std::pair<std::size_t, std::size_t>> bands;
    runInBands(c.count, c.threads, c.minimum, [&](std::size_t first, std::size_t end) {
      for (std::size_t i = first; i < end; ++i) ++worked[i];
      std::lock_guard<std::mutex> lock(mutex);
      bands.emplace_back(first, end);
    });
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(worked[i], 1) << name << ", item " << i;
    for (const auto& band : bands) {
      EXPECT_LT(band.first, band.second) << name;
      // A count below the minimum still has to be worked, as one short band.
      if (c.count >= c.minimum) {
        EXPECT_GE(band.second - band.first, c.minimum) << name;
      }
    }
  }
}

TEST(BandsTest, RunningOutOfMemoryInOneBandIsRethrownOnceEveryBandHasEnded) {
  std::atomic<int> started{0}, ended{0};
  EXPECT_THROW(runInBands(1000, 4, 10,
                          [&](std::size_t first, std::size_t) {
                            ++started;
                            std::this_thread::sleep_for(std::chrono::milliseconds(2));
                            // Counted before the throw, so that the band that fails is also one
                            // that has ended.
                            ++ended;
                            if (first == 0) throw std::bad_alloc();
                          }),
               std::bad_alloc);
  // Both counts may stay below the 64 bands made here, as the failure keeps bands not yet taken
  // from starting; they differ only if the call returns with a band still running.
  EXPECT_EQ(started.load(), ended.load());
}

TEST(BandsTest, TheCallingThreadReportsWhileTheBandsRun) {
  std::atomic<bool> finish{false};
  // Only the calling thread touches this count, so it needs no atomic; the flag above crosses
  // threads.
  int reports = 0;
  runInBands(
      64, 2, 8,
      [&](std::size_t first, std::size_t) {
        // The first band waits until the calling thread has reported.
        while (first == 0 && !finish) std::this_thread::yield();
      },
      [&] {
        if (++reports >= 2) finish = true;
      });
  EXPECT_GE(reports, 2);
}

}  // namespace

#ifndef _WIN32
TEST(BandsTest, TheBandsThreadsKeepInterruptsOffThemselves) {
  // An interrupt must come to the calling thread, which holds it back
  // around a file's name; the bands' own threads never take one.
  std::mutex mutex;
  std::vector<bool> blocked;
  const std::thread::id caller = std::this_thread::get_id();
  runInBands(64, 4, 8, [&](std::size_t, std::size_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sigset_t mask;
    // With a null new set the call changes nothing and only reads the thread's mask.
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &mask), 0);
    std::lock_guard<std::mutex> lock(mutex);
    // The calling thread works bands itself only where no thread could be started, and its mask is
    // rightly open.
    if (std::this_thread::get_id() == caller) return;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) blocked.push_back(sigismember(&mask, signal) == 1);
  });
  ASSERT_FALSE(blocked.empty()) << "no band ran on a thread of its own";
  for (const bool each : blocked) EXPECT_TRUE(each);
  sigset_t mine;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &mine), 0);
  EXPECT_EQ(sigismember(&mine, SIGINT), 0) << "the calling thread's own mask changed";
}
#endif
