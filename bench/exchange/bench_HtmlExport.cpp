// HTML export of 10,000 films with a detail page each, against writing the
// same bytes into the same files with plain writes and the same single sync
// at the end, in the same run. Target: at most twice the plain write, with
// every page still replacing its old version only once it is complete.
// Both are measured into an empty folder (argument 0) and over the pages of
// an earlier run (argument 1): replacing a file costs the file system far
// more than creating one, so only the same case compares.
// The export makes its pages on worker threads; the processor time of both
// sides is printed beside the wall time.
// For scale, the same pages are also written the former way, each page
// synced to disk on its own (a tenth of them, to keep the run short).
#include "bench/BenchCatalogue.h"
#include "bench/BenchClock.h"
#include "exchange/ExportNaming.h"
#include "exchange/HtmlExport.h"
#include "exchange/TBatchFileWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kFilms = 10000;

const char *kOverview =
    "<html><head><title>$$DATEINAME</title></head>\r\n<body bgcolor=\"$$COLOR1\">\r\n"
    "<h1>Filme von $$EIGNER_NAME</h1><p>$$EIGNER_BESCHREIBUNG</p>\r\n"
    "<p>$$FILMEGESAMT Filme, $$FILMEGESAMTDAUER, $$FILMEGESAMTMEDIEN Medien, $$FILMEGESAMTGROESSE MB</p>\r\n"
    "<table>\r\n$$FILM_ANFANG<tr><td>$$FILM_NUMMER</td><td><a href=\"$$FILM_DETAILDATEINAME\">$$FILM_TITEL</a></td>"
    "<td>$$FILM_JAHR</td><td>$$FILM_GENRE</td><td>$$FILM_REGIE</td><td>$$FILM_LAENGE</td></tr>\r\n$$FILM_ENDE"
    "</table></body></html>";

const char *kDetail =
    "<html><head><title>$$FILM_TITEL</title></head>\r\n<body bgcolor=\"$$COLOR1\" text=\"$$COLOR2\">\r\n"
    "<h1>$$FILM_TITEL</h1><h2>$$FILM_ORIGINALTITEL</h2>\r\n<table>\r\n"
    "<tr><td>Nummer</td><td>$$FILM_NUMMER</td></tr><tr><td>Medium</td><td>$$FILM_MEDIENLABEL ($$FILM_MEDIENTYP)</td></tr>\r\n"
    "<tr><td>Land, Jahr</td><td>$$FILM_LAND $$FILM_JAHR</td></tr><tr><td>Genre</td><td>$$FILM_GENRE</td></tr>\r\n"
    "<tr><td>Regie</td><td>$$FILM_REGIE</td></tr><tr><td>Darsteller</td><td>$$FILM_DARSTELLER</td></tr>\r\n"
    "<tr><td>Drehbuch</td><td>$$FILM_DREHBUCH</td></tr><tr><td>Kamera</td><td>$$FILM_KAMERA</td></tr>\r\n"
    "<tr><td>Musik</td><td>$$FILM_MUSIK</td></tr><tr><td>Studio</td><td>$$FILM_STUDIO, $$FILM_VERLEIH</td></tr>\r\n"
    "<tr><td>Länge</td><td>$$FILM_LAENGE</td></tr><tr><td>Format</td><td>$$FILM_CODEC $$FILM_AUFLOESUNG "
    "$$FILM_BILDFORMATE $$FILM_TONFORMATE</td></tr>\r\n"
    "<tr><td>Sprachen</td><td>$$FILM_SPRACHEN / $$FILM_UNTERTITEL</td></tr><tr><td>FSK</td><td>$$FILM_FSK</td></tr>\r\n"
    "<tr><td>Bewertung</td><td>$$FILM_RATING</td></tr><tr><td>EAN</td><td>$$FILM_EAN</td></tr>\r\n"
    "</table>\r\n<h3>Inhalt</h3><p>$$FILM_INHALT</p>\r\n<h3>Kommentar</h3><p>$$FILM_KOMMENTAR</p>\r\n"
    "<h3>Extras</h3><p>$$FILM_EXTRAS</p>\r\n<p><a href=\"$$FILM_WEBSITE\">$$FILM_WEBSITE</a></p>\r\n"
    "</body></html>";

struct Fixture {
    QTemporaryDir dir{QFileInfo(u"."_qs).absoluteFilePath() + u"/bench-XXXXXX"_qs};
    TMovieList movies;
    TExportNaming naming;
    HtmlExport html;
    QString exportDir, plainDir;
    int runs = 0;
    // A folder no run has written to yet.
    QString freshFolder()
    {
        const QString path = dir.filePath(u"run%1"_qs.arg(++runs));
        QDir().mkpath(path);
        return path;
    }
    void exportTo(const QString &folder)
    {
        html.ExportFileName = folder + u"/Liste.html"_qs;
        naming.Setup(TExportNaming::ChosenNameAndNumber, html.ExportFileName, html.CatalogFileName, u".html"_qs,
                     u"%d"_qs);
    }
    std::map<QString, QByteArray> pages; // file name in the folder -> bytes

    Fixture()
    {
        BenchCatalogue::Fill(movies, kFilms, 0);
        exportDir = dir.filePath(u"export"_qs);
        plainDir = dir.filePath(u"plain"_qs);
        QDir().mkpath(exportDir);
        QDir().mkpath(plainDir);
        html.Movies = &movies;
        html.CatalogFileName = u"/daten/Filme.qxc"_qs;
        html.FullTemplate = QString::fromUtf8(kOverview);
        html.DetailTemplate = QString::fromUtf8(kDetail);
        html.FullColors = HtmlTemplateFile::DefaultRows();
        html.DetailColors = HtmlTemplateFile::DefaultRows();
        html.LineBreak = u"<br>"_qs;
        html.Version = u"2.0.0"_qs;
        html.CopyPictures = false;
        html.Naming = &naming;
        exportTo(exportDir);
        if (!html.Run().isEmpty())
            std::printf("export failed\n");
        QDirIterator it(exportDir, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            pages[QFileInfo(path).fileName()] = f.readAll();
        }
        // The plain writes replace pages of a former run as the export does.
        for (const auto &[name, bytes] : pages) {
            QFile out(plainDir + u'/' + name);
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
        }
        ::sync();
    }
    qint64 bytes() const
    {
        qint64 n = 0;
        for (const auto &p : pages)
            n += p.second.size();
        return n;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

using BenchClock::Take;
double now()
{
    return BenchClock::Now();
}

// Processor time of the whole process (all threads), in seconds: the export
// makes its pages on worker threads, so its wall time alone hides what it
// costs the machine.
double cpuNow()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

void BM_HtmlExport(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool replace = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        f.exportTo(replace ? f.exportDir : f.freshFolder());
        state.ResumeTiming();
        const double t = now(), c = cpuNow();
        const QStringList errors = f.html.Run();
        Take(replace ? "export replace" : "export new", now() - t);
        Take(replace ? "export replace cpu" : "export new cpu", cpuNow() - c);
        if (!errors.isEmpty())
            state.SkipWithError("export failed");
    }
    state.SetBytesProcessed(qint64(state.iterations()) * f.bytes());
}
BENCHMARK(BM_HtmlExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same bytes into the same number of files, one sync at the end.
void BM_PlainWriteBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool replace = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = replace ? f.plainDir : f.freshFolder();
        state.ResumeTiming();
        const double t = now(), c = cpuNow();
        for (const auto &[name, bytes] : f.pages) {
            QFile out(folder + u'/' + name);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                state.SkipWithError("write failed");
        }
        syncFolder(folder);
        Take(replace ? "plain replace" : "plain new", now() - t);
        Take(replace ? "plain replace cpu" : "plain new cpu", cpuNow() - c);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * f.bytes());
}
BENCHMARK(BM_PlainWriteBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The export's own writing alone: the same bytes through the batch writer
// (temporary file, one sync, rename onto the old page).
void BM_BatchWriterSameBytes(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool replace = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = replace ? f.exportDir : f.freshFolder();
        state.ResumeTiming();
        const double t = now();
        TBatchFileWriter writer;
        for (const auto &[name, bytes] : f.pages)
            if (!writer.Write(folder + u'/' + name, bytes).isEmpty())
                state.SkipWithError("write failed");
        if (!writer.Commit().isEmpty())
            state.SkipWithError("commit failed");
        Take(replace ? "batch replace" : "batch new", now() - t);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * f.bytes());
}
BENCHMARK(BM_BatchWriterSameBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Making the pages without writing them: the part of the export that is
// not file work.
void BM_BuildPagesOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool passByPass = state.range(0) == 1;
    for (auto _ : state) {
        f.html.PassByPass = passByPass;
        const double t = now();
        f.html.Prepare();
        qsizetype total = f.html.BuildOverview(f.html.FullTemplate).size();
        int recNr = 1;
        for (const TMoviePtr &m : f.movies)
            total += f.html.BuildDetail(*m, recNr++).size();
        benchmark::DoNotOptimize(total);
        Take(passByPass ? "build pages pass by pass" : "build pages", now() - t);
        f.html.PassByPass = false;
    }
}
// 1: the same pages made placeholder by placeholder, as the export once did.
BENCHMARK(BM_BuildPagesOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A tenth of the pages into an empty folder, each synced on its own as a
// QSaveFile does.
void BM_SyncEveryPage(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = f.freshFolder();
        state.ResumeTiming();
        const double t = now();
        int n = 0;
        for (const auto &[name, bytes] : f.pages) {
            if (n++ % 10)
                continue;
            QSaveFile out(folder + u'/' + name);
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
            out.commit();
        }
        Take("per page sync (1/10)", now() - t);
    }
}
BENCHMARK(BM_SyncEveryPage)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Fixture &f = fixture();
    std::printf("%d films, %zu pages, %.1f MB\n", kFilms, f.pages.size(), double(f.bytes()) / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Each cell is the median round and, after the slash, the worst; the
    // ratio compares the medians.
    auto cell = [](const char *name) {
        return QString::asprintf("%.3f / %.3f s", BenchClock::Median(name), BenchClock::Worst(name));
    };
    auto row = [&](const char *task, const char *what, const char *base, const char *target = "<= 2") {
        const double a = BenchClock::Median(what), b = BenchClock::Median(base);
        std::printf("| %s | %s | %s | %.2f | %s |\n", task, qPrintable(cell(what)), qPrintable(cell(base)),
                    b > 0 ? a / b : 0, target);
    };
    std::printf("\n| task (%d films, %zu pages) | now, median / worst | plain write of the same bytes, one sync (same run) "
                "| ratio of medians | target |\n",
                kFilms, f.pages.size());
    row("HTML export into an empty folder", "export new", "plain new");
    row("HTML export over the pages of a former run", "export replace", "plain replace");
    // Processor time of the rounds above (the export's worker threads included).
    row("  processor time, empty folder", "export new cpu", "plain new cpu", "");
    row("  processor time, former pages", "export replace cpu", "plain replace cpu", "");
    row("export's writing alone, empty folder", "batch new", "plain new");
    row("export's writing alone, replacing", "batch replace", "plain replace");
    row("export's page making alone (no files), one pass against pass by pass", "build pages",
        "build pages pass by pass", "");
    const double old = BenchClock::Median("per page sync (1/10)") * 10, plain = BenchClock::Median("plain new");
    std::printf("| former way: sync per page, empty folder (from a tenth, median) | %.3f s | %s | %.2f | |\n", old,
                qPrintable(cell("plain new")), plain > 0 ? old / plain : 0);
    return 0;
}
