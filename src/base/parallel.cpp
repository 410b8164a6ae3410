// Work split across the machine's cores.
#include "base/parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

uint32_t ut_parallel_threads = 0;

namespace {

uint32_t ut_det_thread_count()
{
    if (ut_parallel_threads)
        return ut_parallel_threads;
    // The renderer's own threads are idle while generation runs, so the cores are the game's.
    static const uint32_t cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    return cores;
}

} // namespace

/*
==================
ut_parallel_rows
==================
*/
void ut_parallel_rows(uint32_t count, uint32_t min_split, const std::function<void(uint32_t, uint32_t)> &band)
{
    uint32_t threads = std::min(ut_det_thread_count(), count);
    if (threads <= 1 || count < min_split) {
        if (count)
            band(0, count);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    uint32_t first = 0;
    for (uint32_t t = 0; t < threads; t++) {
        uint32_t last = static_cast<uint32_t>(static_cast<uint64_t>(count) * (t + 1) / threads);
        if (t + 1 == threads)
            band(first, last); // the calling thread takes the last band
        else
            workers.emplace_back(band, first, last);
        first = last;
    }
    for (std::thread &w : workers)
        w.join();
}
