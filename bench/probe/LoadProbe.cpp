// Opens one catalogue as the program does and prints how long it took, for
// bench_Catalogue's same-run comparison with other builds of the loader:
// "load <ms> ms faults <minor page faults> cpus <CPU time over wall time>".
// Uses nothing but TMovieList::LoadFromFile, so that it builds against
// older commits as well.
#include "core/TMovieList.h"

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>

namespace {

double wallNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CATALOGUE\n", argv[0]);
        return 2;
    }
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    TMovieList list;
    const double wall = wallNow(), cpu = cpuNow();
    list.LoadFromFile(QString::fromLocal8Bit(argv[1]));
    const double seconds = wallNow() - wall, cpuSeconds = cpuNow() - cpu;
    getrusage(RUSAGE_SELF, &after);
    if (list.Count() == 0 || list.LoadedIncomplete())
        return 1;
    std::printf("load %.3f ms faults %ld cpus %.2f\n", seconds * 1e3, after.ru_minflt - before.ru_minflt,
                seconds > 0 ? cpuSeconds / seconds : 0);
    return 0;
}
