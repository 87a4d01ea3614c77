// Sorting a catalogue of 100,000 films by their contents ("Inhalt", 500 to
// 1,500 characters each), the first sort of a freshly loaded list, against
// the same collation-key sort over the same texts already held as QString,
// in the same run. The films keep their texts as the file's Windows-1252
// bytes; the baseline shows what that costs the sort. Target: no slower
// than the baseline beyond the noise (ratio about 1.0).
#include "bench/BenchCatalogue.h"
#include "bench/BenchClock.h"
#include "core/MovieSort.h"
#include "core/TCollationKeys.h"
#include "core/TMovieComparer.h"
#include "core/TMovieList.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <time.h>
#include <vector>

namespace {

constexpr int kFilms = 100000;

struct Fixture {
    QTemporaryDir dir{QFileInfo(u"."_qs).absoluteFilePath() + u"/bench-XXXXXX"_qs};
    QString path = dir.filePath(u"inhalt.qxc"_qs);

    Fixture()
    {
        TMovieList list;
        BenchCatalogue::Fill(list, kFilms, 0);
        list.SaveToFile(path);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

using BenchClock::Best;
using BenchClock::Take;

// The program's text sort step for step, with texts[i] the text of
// movies[i] already a QString.
void SortTextsAsQString(QList<TMoviePtr> &movies, const std::vector<QString> &texts)
{
    const QCollator *collator = TMovieComparer::TextCollator();
    MovieSortSteps::SortByKeys(
        movies, [&](qsizetype i) { return texts[size_t(i)].isEmpty(); },
        [&](qsizetype i) { return collator->sortKey(texts[size_t(i)]); });
}

// CPU time of this thread so far, in seconds: the sorts run on the calling
// thread, and on a shared machine its wall time also counts other work.
double threadCpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void take(const std::string &name, double wallFrom, double cpuFrom)
{
    Take(name, BenchClock::Now() - wallFrom);
    Take(name + " cpu", threadCpuNow() - cpuFrom);
}

// Each round sorts a list loaded anew both ways in turn, so that a busy
// spell of the machine falls on both alike: the program's sort of the films,
// then the same steps over the same texts taken out as QString beforehand.
// Both must give the same order.
void BM_SortByInhalt(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<qint32> orders[2];
        for (int way = 0; way < 2; ++way) {
            TMovieList list;
            list.LoadFromFile(fixture().path);
            QList<TMoviePtr> movies(list.begin(), list.end());
            std::vector<QString> texts;
            if (way == 1) {
                texts.reserve(size_t(movies.size()));
                for (const TMoviePtr &m : movies)
                    texts.push_back(m->Inhalt());
            }
            const double t = BenchClock::Now(), c = threadCpuNow();
            if (way == 0) {
                list.SortByField(fieldInhalt);
                take("sort Inhalt", t, c);
                movies = QList<TMoviePtr>(list.begin(), list.end());
            } else {
                SortTextsAsQString(movies, texts);
                take("sort Inhalt as QString", t, c);
            }
            for (const TMoviePtr &m : movies)
                orders[way].push_back(m->Nummer);
        }
        if (orders[0] != orders[1] || orders[0].size() != size_t(kFilms))
            state.SkipWithError("the two sorts gave other orders");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortByInhalt)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char **argv)
{
    // The catalogue's users sort by their own locale's collation.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("building %d films ...\n", kFilms);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nbest of the rounds above\n| %-40s | %-12s | %-28s | %7s | %-16s |\n", "task", "now",
                "baseline (same run)", "ratio", "target");
    for (const char *clock : {"", " cpu"}) {
        const double own = Best(std::string("sort Inhalt") + clock),
                     held = Best(std::string("sort Inhalt as QString") + clock);
        std::printf("| %-40s | %9.1f ms | texts as QString %8.1f ms | %7.2f | %-16s |\n",
                    *clock ? "  (the same, CPU time of the thread)" : "sort 100,000 films by Inhalt, fresh list",
                    own * 1e3, held * 1e3, held > 0 ? own / held : 0, "about 1 (noise)");
    }
    return 0;
}
