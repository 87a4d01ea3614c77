#include "window/grid/ParallelSlices.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace ParallelSlices {

int Count(int count, int minPerSlice)
{
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    return std::clamp(std::min(cores, count / std::max(1, minPerSlice)), 1, 8);
}

void Run(int count, int slices, const std::function<void(int slice, int from, int to)> &fn)
{
    slices = std::max(1, slices);
    const int step = (count + slices - 1) / slices;
    std::vector<std::thread> workers;
    workers.reserve(size_t(slices - 1));
    for (int s = 1; s < slices; ++s)
        workers.emplace_back(fn, s, std::min(count, s * step), std::min(count, (s + 1) * step));
    fn(0, 0, std::min(count, step));
    for (std::thread &w : workers)
        w.join();
}

} // namespace ParallelSlices
