#pragma once
// Memory figures of this process for the benchmarks, from /proc/self/status.
#include <QtGlobal>

#include <fstream>
#include <string>

namespace BenchMemory {

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM"); -1 when
// missing. Write "5" to /proc/self/clear_refs to reset VmHWM.
inline qint64 StatusKb(const char *field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(key.size()));
    return -1;
}

} // namespace BenchMemory
