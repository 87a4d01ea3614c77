// Opening a big catalogue into the main window: reading the file, the new
// list in the grid with its totals line, the first film on the card.
// Target: 100,000 films open and the grid ready in under 2 s; a sort of the
// grid by title in well under a second. Each round is timed on its own; the
// summary gives the median and the worst.
#include "bench/BenchClock.h"
#include "core/AppDir.h"
#include "core/IMessageBox.h"
#include "core/TFileManager.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "window/Startup.h"
#include "window/TInstanceGuard.h"
#include "window/TfrmMain.h"
#include "window/grid/TListGrid.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int FilmCount = 100000;

// Answers every question with "&Nein"; nothing may block a benchmark.
struct SilentBox : IMessageBox {
    int Execute(const QString &, int, const QList<QVariant> &) override { return 2; }
};

QString writeCatalogue(const QString &path)
{
    static const char *words[] = {"Der", "Die", "Das", "Herr", "Ringe", "Krieg", "Sterne", "Nacht", "Über",
                                  "Alien", "Matrix", "Rückkehr", "Stadt", "Zeit", "Liebe", "2001", "Odyssee"};
    TMovieList list;
    QRandomGenerator rng(7);
    for (int i = 0; i < FilmCount; ++i) {
        TMovie *m = list.AddNew();
        m->Nummer = i + 1;
        m->SetTitel(QString::fromUtf8(words[rng.bounded(int(std::size(words)))]) + QStringLiteral(" ")
                    + QString::number(i));
        m->SetOriginalTitel(QStringLiteral("Original %1").arg(i));
        m->SetDarsteller(QStringLiteral("Darstellerin A, Darsteller B, Darsteller C"));
        m->SetInhalt(QStringLiteral("Eine kurze Inhaltsangabe des Films, wie sie im Katalog steht."));
        m->SetLaenge(QString::number(60 + rng.bounded(120)));
        m->SetStand(QStringLiteral("01.02.2003"));
        m->Groesse = int(rng.bounded(8000));
        m->Disks = 1 + int(rng.bounded(2));
        m->Jahr = 1950 + int(rng.bounded(70));
        if (i % 50 == 0)
            m->SetVerliehenAn(QStringLiteral("Leser %1").arg(i % 500));
    }
    list.SaveToFile(path);
    return path;
}

struct Fixture {
    QTemporaryDir dir;
    SilentBox box;
    QString file;
    TfrmMain *window = nullptr;
    Fixture()
    {
        SetAppDir(dir.path());
        TInstanceGuard::SetDefaultFolder(dir.path());
        file = writeCatalogue(dir.filePath(QStringLiteral("gross.qxc")));
        InitApplication();
        window = CreateStartupWindows(dir.filePath(QStringLiteral("bench.dat")));
        SetFrmMessageBox(&box);
        // The window as a full-HD screen shows it.
        window->resize(1920, 1080);
        window->show();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_OpenCatalogueIntoWindow(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const double t = BenchClock::Now();
        f.window->FileManager->Open(f.file);
        BenchClock::Take("open 100,000 films into the window", BenchClock::Now() - t);
        benchmark::DoNotOptimize(f.window->asgListe->FilmRowCount());
    }
    state.counters["films"] = double(f.window->MovieList->Count());
}
BENCHMARK(BM_OpenCatalogueIntoWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// A header click on "Titel" with 100,000 films in the grid: every click sorts
// all rows by title ignoring case, in turn ascending and descending.
void BM_SortGridByTitle(benchmark::State &state)
{
    Fixture &f = fixture();
    if (f.window->FileManager->FileName() != f.file)
        f.window->FileManager->Open(f.file);
    TListGrid *grid = f.window->asgListe;
    const int titel = f.window->ColumnOf(QStringLiteral("Titel"));
    for (auto _ : state) {
        const double t = BenchClock::Now();
        grid->ClickSort(titel);
        BenchClock::Take("sort the grid by title", BenchClock::Now() - t);
        benchmark::DoNotOptimize(grid->Cells(titel, 1));
    }
    // Back to the start-up order for the benchmarks that follow.
    grid->ClickSort(f.window->ColumnOf(QStringLiteral("Nummer")));
    state.counters["films"] = double(grid->FilmRowCount());
}
BENCHMARK(BM_SortGridByTitle)->Unit(benchmark::kMillisecond)->Iterations(8);

// Saving the open catalogue through the window (card stored, grid refilled,
// backup renamed, file written).
void BM_SaveCatalogueFromWindow(benchmark::State &state)
{
    Fixture &f = fixture();
    if (f.window->FileManager->FileName() != f.file)
        f.window->FileManager->Open(f.file);
    for (auto _ : state) {
        const double t = BenchClock::Now();
        f.window->ActionCatalogSaveExecute();
        BenchClock::Take("save 100,000 films from the window", BenchClock::Now() - t);
    }
}
BENCHMARK(BM_SaveCatalogueFromWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n| %-36s | %8s | %8s | %3s |\n", "task", "median", "worst", "n");
    for (auto &[kind, times] : BenchClock::Rounds()) {
        std::sort(times.begin(), times.end());
        std::printf("| %-36s | %6.1fms | %6.1fms | %3zu |\n", kind.c_str(), times[times.size() / 2] * 1e3,
                    times.back() * 1e3, times.size());
    }
    return 0;
}
