#pragma once
// Wall-clock timing shared by the benchmarks: each measured round is kept
// by name, so that a benchmark's summary can print the median and worst
// rounds of a task beside those of its baseline from the same run.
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

inline const std::vector<double> &RoundsOf(const std::string &name)
{
    static const std::vector<double> none;
    const auto it = Rounds().find(name);
    return it == Rounds().end() ? none : it->second;
}

// The slowest round; 0 when it did not run.
inline double Worst(const std::string &name)
{
    const auto &r = RoundsOf(name);
    return r.empty() ? 0 : *std::max_element(r.begin(), r.end());
}

// The median round of a task in seconds; 0 when it did not run.
inline double Median(const std::string &name)
{
    const auto it = Rounds().find(name);
    if (it == Rounds().end() || it->second.empty())
        return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace BenchClock
