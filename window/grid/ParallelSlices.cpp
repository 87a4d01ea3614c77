/*
 * Splits 0..count over threads, with the calling thread working as one of them and every other
 * thread joined before the call returns. Run hands out fixed consecutive slices. RunChunks uses a
 * shared atomic counter from which each thread keeps taking the next chunk until none is left.
 */
#include "window/grid/ParallelSlices.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace ParallelSlices {

int Count(int count, int minPerSlice)
{
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    // hardware_concurrency may report 0, hence the floor of 1. For example, 10,000 rows at 4,096
    // per slice give 2 slices, and fewer rows than minPerSlice give 1.
    return std::clamp(std::min(cores, count / std::max(1, minPerSlice)), 1, 8);
}

void Run(int count, int slices, const std::function<void(int slice, int from, int to)> &fn)
{
    slices = std::max(1, slices);
    // step rounds up, so 10 rows in 3 slices become 0..4, 4..8 and 8..10. With few rows a last
    // slice may be empty, e.g. 2 rows in 3 slices leave slice 2 as 2..2.
    const int step = (count + slices - 1) / slices;
    std::vector<std::thread> workers;
    workers.reserve(size_t(slices - 1));
    for (int s = 1; s < slices; ++s)
        workers.emplace_back(fn, s, std::min(count, s * step), std::min(count, (s + 1) * step));
    fn(0, 0, std::min(count, step));
    for (std::thread &w : workers)
        w.join();
}

void RunChunks(int count, int threads, int chunk, const std::function<void(int from, int to)> &fn)
{
    chunk = std::max(1, chunk);
    std::atomic<int> next{0};
    auto work = [&] {
        for (;;) {
            const int from = next.fetch_add(chunk);
            if (from >= count)
                return;
            fn(from, std::min(count, from + chunk));
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(size_t(std::max(0, threads - 1)));
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread &w : workers)
        w.join();
}

} // namespace ParallelSlices
