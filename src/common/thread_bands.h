// Work on independent rows spread over the machine's threads in contiguous bands.
#ifndef VSC2DDS_COMMON_THREAD_BANDS_H_
#define VSC2DDS_COMMON_THREAD_BANDS_H_

#include <cstddef>
#include <functional>

// Returns the threads this process can run at once: the processors it may
// run on (so that a CPU mask, a container's share or a Windows affinity
// counts), else std::thread::hardware_concurrency(), at least 1.
unsigned hardwareThreads();

// Runs `work(first, end)` over contiguous bands of the items [0, `count`)
// that together cover them all, on up to `threads` threads of their own,
// each taking the next band as it finishes one; no band has fewer than
// `minimumBand` items (a count that small runs on the calling thread
// alone). While the bands run, the calling thread calls `whileWaiting`
// about 20 times a second, where one is given. Every thread has ended when
// it returns. Rethrows std::bad_alloc, once all have ended, when a band
// threw it; where no thread can be started the calling thread runs the
// bands.
void runInBands(std::size_t count, unsigned threads, std::size_t minimumBand,
                const std::function<void(std::size_t first, std::size_t end)>& work,
                const std::function<void()>& whileWaiting = nullptr);

#endif  // VSC2DDS_COMMON_THREAD_BANDS_H_
