// Sorting a catalogue of 100,000 films by their contents ("Inhalt", 500 to
// 1,500 characters each), the first sort of a freshly loaded list, against
// the same collation-key sort over the same texts already held as QString,
// in the same run. The films keep their texts as the file's Windows-1252
// bytes; the baseline shows what that costs the sort. Target: no slower
// than the baseline beyond the noise (ratio about 1.0).
// Beside them the same films ordered by short collation keys
// (TCollationKeys, as the grid ranks a column) on one thread, against the
// catalogue's sort by whole keys: the measured gain of the short keys.
#include "bench/BenchCatalogue.h"
#include "bench/BenchClock.h"
#include "core/MovieSort.h"
#include "core/TCollationKeys.h"
#include "core/TMovieList.h"
#include "core/TTextCollation.h"

#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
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

using BenchClock::Take;

// The program's text sort step for step, with texts[i] the text of
// movies[i] already a QString.
void SortTextsAsQString(QList<TMoviePtr> &movies, const std::vector<QString> &texts)
{
    const QCollator &collator = TTextCollation::Collator(Qt::CaseInsensitive);
    MovieSortSteps::SortByKeys(
        movies, [&](qsizetype i) { return texts[size_t(i)].isEmpty(); },
        [&](qsizetype i) { return collator.sortKey(texts[size_t(i)]); });
}

// The films' order by short collation keys of their texts as the films keep
// them, the way the grid ranks a column, but on the calling thread alone:
// keys, then a stable sort by heads, keys and, where they cannot tell, the
// texts.
void SortByShortKeys(QList<TMoviePtr> &movies, int field)
{
    TCollationKeys keys(Qt::CaseInsensitive);
    std::vector<TCollationKeys::THead> heads;
    heads.reserve(size_t(movies.size()));
    for (qsizetype i = 0; i < movies.size(); ++i) {
        keys.Add(movies[i]->TextField(field));
        heads.push_back(keys.Head(i));
    }
    std::vector<qsizetype> order(size_t(movies.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        int c = TCollationKeys::CompareHeads(heads[size_t(a)], heads[size_t(b)]);
        if (c == TCollationKeys::Undecided)
            c = TCollationKeys::CompareKeys(keys, a, keys, b);
        if (c == TCollationKeys::Undecided)
            c = keys.Compare(movies[a]->TextField(field), movies[b]->TextField(field));
        return c < 0;
    });
    QList<TMoviePtr> sorted;
    sorted.reserve(movies.size());
    for (qsizetype i : order)
        sorted.append(std::move(movies[i]));
    movies = std::move(sorted);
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

// Each round sorts a list loaded anew three ways in turn, so that a busy
// spell of the machine falls on all alike: the program's sort of the films,
// the same steps over the same texts taken out as QString beforehand, and
// the short keys. All must give the same order.
void BM_SortByInhalt(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<qint32> orders[3];
        for (int way = 0; way < 3; ++way) {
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
            } else if (way == 1) {
                SortTextsAsQString(movies, texts);
                take("sort Inhalt as QString", t, c);
            } else {
                SortByShortKeys(movies, fieldInhalt);
                take("order Inhalt by short keys", t, c);
            }
            for (const TMoviePtr &m : movies)
                orders[way].push_back(m->Nummer);
        }
        if (orders[0] != orders[1] || orders[0] != orders[2] || orders[0].size() != size_t(kFilms))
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
    // Median and worst of the rounds, never the best.
    auto stats = [](const std::string &name) {
        return std::pair{BenchClock::Median(name) * 1e3, BenchClock::Worst(name) * 1e3};
    };
    std::printf("\n| %-44s | %-19s | %-40s | %5s | %-16s |\n", "task (median / worst ms)", "now",
                "baseline (same run)", "ratio", "target");
    for (const char *clock : {"", " cpu"}) {
        const auto own = stats(std::string("sort Inhalt") + clock),
                   held = stats(std::string("sort Inhalt as QString") + clock),
                   shortKeys = stats(std::string("order Inhalt by short keys") + clock);
        std::printf("| %-44s | %8.1f / %8.1f | texts as QString %9.1f / %9.1f | %5.2f | %-16s |\n",
                    *clock ? "  (the same, CPU time of the thread)" : "sort 100,000 films by Inhalt, fresh list",
                    own.first, own.second, held.first, held.second, held.first > 0 ? own.first / held.first : 0,
                    "about 1 (noise)");
        std::printf("| %-44s | %8.1f / %8.1f | whole keys above %9.1f / %9.1f | %5.2f | %-16s |\n",
                    *clock ? "  (the same, CPU time of the thread)" : "the same films by short keys (one thread)",
                    shortKeys.first, shortKeys.second, own.first, own.second,
                    own.first > 0 ? shortKeys.first / own.first : 0, "the gain");
    }
    return 0;
}
