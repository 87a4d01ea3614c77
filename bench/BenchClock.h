#pragma once
// Wall-clock timing shared by the benchmarks: each measured round is kept
// by name, so that a benchmark's summary can print the rounds of a task
// (median and worst) beside those of its baseline from the same run.
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace BenchClock {

inline double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline std::map<std::string, std::vector<double>> &Rounds()
{
    static std::map<std::string, std::vector<double>> rounds;
    return rounds;
}

inline void Take(const std::string &name, double seconds)
{
    Rounds()[name].push_back(seconds);
}

// The best round of a task in seconds; 0 when it did not run.
inline double Best(const std::string &name)
{
    const auto it = Rounds().find(name);
    return it == Rounds().end() || it->second.empty() ? 0 : *std::min_element(it->second.begin(), it->second.end());
}

// The median and the worst round of a task in seconds; 0 when it did not
// run.
inline double Median(const std::string &name)
{
    const auto it = Rounds().find(name);
    if (it == Rounds().end() || it->second.empty())
        return 0;
    std::vector<double> v = it->second;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}
inline double Worst(const std::string &name)
{
    const auto it = Rounds().find(name);
    return it == Rounds().end() || it->second.empty() ? 0 : *std::max_element(it->second.begin(), it->second.end());
}

} // namespace BenchClock
