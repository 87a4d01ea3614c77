// Printing 100,000 films through the print window, as the user meets it,
// over a catalogue of realistic texts loaded from its file, sorted by number
// and by title. Targets, each timed from the click on the template to the
// first page painted through the real preview (offscreen, full-HD window):
//  - the first pick after opening the catalogue, in a fresh process that has
//    done nothing else: at most one second;
//  - every later pick (another template picked after the last one, whose
//    pages are let go of on the way): at most one second.
// Beside each pick, the engine alone prepares the same pages in the same run
// (template already in memory, records already in print order, a host that
// hands out ready values by the same keys the window's host binds, letting
// go of its previous pages as the window does): what the window adds over
// that floor (the template load, the print list, its values' texts) is
// traced there, not a target of its own.
//  - a PDF of all pages of "Genreliste": at most twice drawing the same text
//    runs and lines with QPdfWriter and QPainter directly, same resolution;
//  - the peak memory a refresh adds (the process's high-water mark, reset
//    before): at most twice the catalogue's size in memory.
// Every row gives the median and the worst of its rounds.
// The catalogue carries no covers: neither template prints them, and their
// bytes would only make the memory comparison look better than it is.
#include "bench/BenchCatalogue.h"
#include "bench/BenchClock.h"
#include "bench/BenchMemory.h"
#include "bench/BenchPreparedPages.h"
#include "core/AppDir.h"
#include "core/TMovieList.h"
#include "exchange/PrintVariables.h"
#include "exchange/TfrmPrint.h"
#include "preview/TfrPreview.h"
#include "report/IReportErrorBox.h"
#include "report/TfrLineView.h"
#include "report/TfrMemoView.h"
#include "report/TfrReport.h"
#include "report/TfrUnits.h"
#include "report/TfrValue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kFilms = 100000;
const QStringList kTemplates{QStringLiteral("Genreliste"), QStringLiteral("Filmliste")};
const QStringList kSorts{QStringLiteral("Nummer"), QStringLiteral("Titel")};
constexpr int kSortIndex[] = {0, 1}; // rgSortBy's items for kSorts
constexpr int kFirstPickRounds = 5;

// Processor time of this thread: the whole refresh runs on the GUI thread,
// and on a shared machine its wall time says more about the neighbours.
double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Pages the process touched for the first time so far: fresh memory costs
// a fault per page, which on a virtual machine is dear.
double minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_minflt);
}

double loadAverage()
{
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1.0;
}

struct Errors : IReportErrorBox {
    QStringList Messages;
    void ShowError(const QString &message) override { Messages << message; }
};

// Counts the preview's paints, so the first-page time ends with a real one.
struct PaintCounter : QObject {
    int Paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

std::string rowName(int templ, int sort)
{
    return kTemplates.at(templ).toStdString() + " by " + kSorts.at(sort).toStdString();
}

struct Setup {
    QTemporaryDir ownDir;
    QString dir;
    QString catalogueFile;
    TMovieList catalog;
    qint64 catalogueBytes = 0; // resident memory the loaded catalogue holds
    Errors errors;
    std::unique_ptr<TfrmPrint> window;
    PaintCounter paints;

    // A fresh folder with the templates and the catalogue, or the folder a
    // parent process made (a first pick runs in a process of its own).
    explicit Setup(const QString &madeDir = QString())
    {
        dir = madeDir.isEmpty() ? ownDir.path() : madeDir;
        SetAppDir(dir);
        catalogueFile = dir + QStringLiteral("/Filme.qxc");
        if (madeDir.isEmpty()) {
            QDir().mkpath(dir + QStringLiteral("/Templates"));
            const QString shipped = QStringLiteral(REEL_SOURCE_DIR "/resources/Templates/");
            for (const QString &name : kTemplates)
                QFile::copy(shipped + name + QStringLiteral(".frf"),
                            dir + QStringLiteral("/Templates/") + name + QStringLiteral(".frf"));
            // Made by another process: making 100,000 films here would leave
            // this process's heap full of holes that the program never has
            // after opening a catalogue, and every allocation would pay for them.
            QProcess maker;
            maker.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                        {QStringLiteral("--make-catalogue"), catalogueFile});
            if (!maker.waitForFinished(300000) || maker.exitCode() != 0)
                std::fprintf(stderr, "the catalogue could not be made\n");
        }
        malloc_trim(0);
        const qint64 before = BenchMemory::StatusKb("VmRSS");
        catalog.LoadFromFile(catalogueFile);
        malloc_trim(0);
        catalogueBytes = (BenchMemory::StatusKb("VmRSS") - before) * 1024;

        window = std::make_unique<TfrmPrint>();
        window->frReport1->SetErrorBox(&errors);
        window->CatalogMovies = &catalog;
        window->CatalogFileName = catalogueFile;
        window->FillTemplateList();
        window->resize(1920, 1080);
        window->show();
        QApplication::processEvents();
        window->frPreview1->viewport()->installEventFilter(&paints);
    }

    // The user's click on a template: selecting it refreshes the preview.
    void choose(const QString &caption)
    {
        if (!window->SelectTemplate(caption))
            std::fprintf(stderr, "no template %s\n", qPrintable(caption));
    }
    // The user's click on a sort choice, with no template chosen (cheap).
    void sortBy(int sort)
    {
        choose(QString());
        window->SetSortByIndex(kSortIndex[sort]);
    }

    struct Pick {
        double refresh = 0, firstPage = 0, cpu = 0, faults = 0;
        bool ok = false;
    };
    // Picks a template and paints the preview: the wait the user sees.
    Pick pick(const QString &caption)
    {
        errors.Messages.clear();
        const int paintsBefore = paints.Paints;
        Pick p;
        const double t0 = BenchClock::Now(), c0 = cpuNow(), f0 = minorFaults();
        choose(caption); // the refresh
        const double t1 = BenchClock::Now();
        window->frPreview1->viewport()->repaint();
        const double t2 = BenchClock::Now(), c2 = cpuNow(), f2 = minorFaults();
        p.refresh = t1 - t0;
        p.firstPage = t2 - t0;
        p.cpu = c2 - c0;
        p.faults = f2 - f0;
        p.ok = errors.Messages.isEmpty() && window->frReport1->PreparedPages().Count() >= 100
               && paints.Paints != paintsBefore && window->frPreview1->Page() == 1;
        return p;
    }
};

std::unique_ptr<Setup> g_setup; // made on first use, gone before the application

Setup &setup()
{
    if (!g_setup)
        g_setup = std::make_unique<Setup>();
    return *g_setup;
}

// The first pick as the user meets it: a process that has just loaded the
// catalogue and opened the print window, chosen the sort and nothing else.
// Prints "<first page> <refresh> <processor> <faults>" in seconds.
int firstPickChild(const QString &dir, int templ, int sort)
{
    Setup s(dir);
    s.sortBy(sort);
    const Setup::Pick p = s.pick(kTemplates.at(templ));
    if (!p.ok)
        return 1;
    std::printf("%.6f %.6f %.6f %.0f\n", p.firstPage, p.refresh, p.cpu, p.faults);
    std::fflush(stdout);
    return 0;
}

void BM_FirstPick(benchmark::State &state)
{
    Setup &s = setup();
    const int templ = int(state.range(0)), sort = int(state.range(1));
    const std::string row = rowName(templ, sort);
    for (auto _ : state) {
        QProcess child;
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                    {QStringLiteral("--first-pick"), s.dir, QString::number(templ), QString::number(sort)});
        double first = 0, refresh = 0, cpu = 0, faults = 0;
        if (!child.waitForFinished(300000) || child.exitCode() != 0
            || std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lf %lf", &first, &refresh, &cpu,
                           &faults) != 4) {
            state.SkipWithError("the first pick failed");
            break;
        }
        state.SetIterationTime(first);
        BenchClock::Take("first pick " + row, first);
        BenchClock::Take("first pick refresh " + row, refresh);
        BenchClock::Take("first pick cpu " + row, cpu);
        BenchClock::Take("first pick faults " + row, faults);
    }
}
BENCHMARK(BM_FirstPick)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(kFirstPickRounds)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A later pick: the other template was shown before, so its pages are let
// go of on the way, as when the user goes from one template to the next.
void BM_Pick(benchmark::State &state)
{
    Setup &s = setup();
    const int templ = int(state.range(0)), sort = int(state.range(1));
    const std::string row = rowName(templ, sort);
    const QString other = kTemplates.at(1 - templ);
    s.sortBy(sort);
    for (auto _ : state) {
        state.PauseTiming();
        s.choose(other);
        state.ResumeTiming();
        const Setup::Pick p = s.pick(kTemplates.at(templ));
        if (!p.ok) {
            state.SkipWithError("refresh failed or nothing painted");
            break;
        }
        BenchClock::Take("pick " + row, p.firstPage);
        BenchClock::Take("pick refresh " + row, p.refresh);
        BenchClock::Take("pick cpu " + row, p.cpu);
        BenchClock::Take("pick faults " + row, p.faults);
    }
    state.counters["pages"] = s.window->frReport1->PreparedPages().Count();
}
BENCHMARK(BM_Pick)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine alone over the same records: the same template, already in
// memory, the print list's order, and per record the ready values of the
// names the window's host answers, bound by the same keys.
struct EngineOnly {
    TfrReport report;
    TfrUserDataset dataset;
    Errors errors;
    std::vector<std::vector<TfrValue>> values; // [key][record]

    explicit EngineOnly(TfrmPrint &window);
};

EngineOnly::EngineOnly(TfrmPrint &window)
{
    const int count = window.PrintMovies->Count();
    report.SetErrorBox(&errors);
    report.LoadFromFile(window.SelectedTemplate()->text(1));
    report.SetDataset(&dataset);
    dataset.SetRecordCount(count);
    // The keys the window's host gave, with every record's answer.
    TfrReport &probe = *window.frReport1;
    const auto bind = probe.OnBindValue;
    const auto host = probe.OnGetValue;
    std::vector<int> keys;
    probe.OnBindValue = [&](const QString &name) {
        const int key = bind(name);
        if (key >= 0 && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
        return key;
    };
    probe.PrepareReport();
    probe.OnBindValue = bind;
    for (int key : keys) {
        if (size_t(key) >= values.size())
            values.resize(size_t(key) + 1);
        values[size_t(key)].resize(size_t(count));
        for (int r = 0; r < count; ++r) {
            window.frUserDataset1.SetRecNo(r);
            host(key, values[size_t(key)][size_t(r)]);
        }
    }
    report.OnBindValue = bind;
    report.OnGetValue = [this](int key, TfrValue &value) {
        const auto &column = values[size_t(key)];
        if (!column.empty())
            value = column[size_t(dataset.RecNo())];
    };
}

void BM_EngineOnly(benchmark::State &state)
{
    Setup &s = setup();
    const int templ = int(state.range(0)), sort = int(state.range(1));
    const std::string row = rowName(templ, sort);
    s.sortBy(sort);
    s.choose(kTemplates.at(templ));
    EngineOnly engine(*s.window);
    const auto &windowPages = s.window->frReport1->PreparedPages();
    // Pages of an earlier preparation to let go of, as the window has.
    engine.report.PrepareReport();
    for (auto _ : state) {
        const double t0 = BenchClock::Now(), c0 = cpuNow(), f0 = minorFaults();
        const bool ok = engine.report.PrepareReport();
        const double t1 = BenchClock::Now(), c1 = cpuNow(), f1 = minorFaults();
        state.PauseTiming();
        if (!ok || !BenchPreparedPages::Same(engine.report.PreparedPages(), windowPages)) {
            state.SkipWithError("engine pages differ from the window's");
            break;
        }
        BenchClock::Take("engine " + row, t1 - t0);
        BenchClock::Take("engine cpu " + row, c1 - c0);
        BenchClock::Take("engine faults " + row, f1 - f0);
        state.ResumeTiming();
    }
    state.counters["pages"] = engine.report.PreparedPages().Count();
}
BENCHMARK(BM_EngineOnly)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The refresh's own steps one by one, so a slowdown can be traced: letting
// go of the last refresh's pages and print list, the template load, the
// print list with its sort, the preparation with the window's host.
void BM_RefreshLayers(benchmark::State &state)
{
    Setup &s = setup();
    const int templ = int(state.range(0)), sort = int(state.range(1));
    const std::string row = rowName(templ, sort);
    s.sortBy(sort);
    s.choose(kTemplates.at(templ));
    TfrmPrint &w = *s.window;
    const QString file = w.SelectedTemplate()->text(1);
    {
        // Without a template a refresh only lets go of the last one.
        const QSignalBlocker quiet(w.LvScripts);
        w.LvScripts->clearSelection();
    }
    for (auto _ : state) {
        const double cFree = cpuNow();
        w.RefreshPreview();
        const double c0 = cpuNow();
        w.frReport1->LoadFromFile(file);
        const double c1 = cpuNow();
        PrintVariables::BuildPrintList(*w.CatalogMovies, w.MovieIncludeIndex(), w.SortByIndex(), *w.PrintMovies);
        w.frUserDataset1.SetRecordCount(w.PrintMovies->Count());
        const double c2 = cpuNow();
        const bool ok = w.frReport1->PrepareReport();
        const double c3 = cpuNow();
        if (!ok) {
            state.SkipWithError("preparation failed");
            break;
        }
        BenchClock::Take("free " + row, c0 - cFree);
        BenchClock::Take("load " + row, c1 - c0);
        BenchClock::Take("list " + row, c2 - c1);
        BenchClock::Take("prepare " + row, c3 - c2);
    }
}
BENCHMARK(BM_RefreshLayers)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeakMemoryOfRefresh(benchmark::State &state)
{
    Setup &s = setup();
    const QString caption = kTemplates.at(int(state.range(0)));
    s.sortBy(0);
    for (auto _ : state) {
        s.choose(QString());
        malloc_trim(0);
        {
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5";
        }
        const qint64 before = BenchMemory::StatusKb("VmRSS");
        s.choose(caption);
        const qint64 peak = (BenchMemory::StatusKb("VmHWM") - before) * 1024;
        BenchClock::Take("peak " + caption.toStdString(), double(peak));
        state.counters["peak MB"] = double(peak) / 1e6;
        state.counters["catalogue MB"] = double(s.catalogueBytes) / 1e6;
        state.counters["ratio"] = double(peak) / double(s.catalogueBytes);
    }
}
BENCHMARK(BM_PeakMemoryOfRefresh)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The text runs and lines of the prepared pages drawn straight onto a PDF
// writer: what any program producing these pages must do at least.
void drawDirectly(const TfrPreparedPages &pages, const QString &file, int dpi)
{
    QPdfWriter pdf(file);
    pdf.setResolution(dpi);
    const TfrPreparedPage &first = *pages.Page(0);
    pdf.setPageLayout(QPageLayout(QPageSize(first.PaperSize, QPageSize::Millimeter), QPageLayout::Portrait,
                                  QMarginsF()));
    QPainter p(&pdf);
    const double scale = dpi / 25.4 / TfrUnits::UnitsPerMm;
    p.scale(scale, scale);
    for (int i = 0; i < pages.Count(); ++i) {
        if (i > 0)
            pdf.newPage();
        for (const auto &v : pages.Page(i)->Objects) {
            const QRectF r(TfrUnits::mmToUnits(v->Rect.x()), TfrUnits::mmToUnits(v->Rect.y()),
                           TfrUnits::mmToUnits(v->Rect.width()), TfrUnits::mmToUnits(v->Rect.height()));
            if (v->Kind() == TfrViewKind::Memo) {
                const auto &m = static_cast<const TfrMemoView &>(*v);
                const QString text = m.Text();
                if (text.isEmpty())
                    continue;
                p.setFont(m.LayoutFont());
                p.setPen(m.TextColor);
                p.drawText(r, m.TextFlags(), text);
            } else if (v->Kind() == TfrViewKind::Line) {
                QPen pen(v->FrameColor);
                pen.setWidthF(TfrUnits::mmToUnits(v->FrameWidth));
                p.setPen(pen);
                p.drawLine(r.topLeft(), r.bottomRight());
            }
        }
    }
}

void BM_PdfOfAllPages(benchmark::State &state)
{
    Setup &s = setup();
    s.sortBy(0);
    s.choose(kTemplates.at(0));
    const QString file = s.dir + QStringLiteral("/liste.pdf");
    const bool direct = state.range(0) == 1;
    for (auto _ : state) {
        QFile::remove(file);
        const double t0 = BenchClock::Now();
        if (direct) {
            drawDirectly(s.window->frReport1->PreparedPages(), file, QPrinter(QPrinter::HighResolution).resolution());
        } else {
            // What the print dialog hands over when the user picks the PDF printer.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            if (!s.window->frPreview1->PrintTo(printer)) {
                state.SkipWithError("printing failed");
                break;
            }
        }
        const double t1 = BenchClock::Now();
        BenchClock::Take(direct ? "pdf direct" : "pdf window", t1 - t0);
        state.counters["MB"] = double(QFile(file).size()) / 1e6;
    }
    state.counters["pages"] = s.window->frReport1->PreparedPages().Count();
}
BENCHMARK(BM_PdfOfAllPages)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// "median / worst ms" of a row's rounds.
std::string medianWorst(const std::string &name, double scale = 1000)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%5.0f / %5.0f", BenchClock::Median(name) * scale, BenchClock::Worst(name) * scale);
    return buf;
}

void printSummary()
{
    using BenchClock::Median;
    const Setup &s = setup();
    std::printf("\n%d films, catalogue %.0f MB in memory, load average %.1f; every figure median / worst of its "
                "rounds, in ms (processor time where said)\n",
                kFilms, s.catalogueBytes / 1e6, loadAverage());
    for (int templ = 0; templ < kTemplates.size(); ++templ)
        for (int sort = 0; sort < kSorts.size(); ++sort) {
            const std::string n = rowName(templ, sort);
            const char *c = n.c_str();
            std::printf("%-20s first pick, fresh process: first page %s (refresh %s, processor %s; target <= 1000)\n",
                        c, medianWorst("first pick " + n).c_str(), medianWorst("first pick refresh " + n).c_str(),
                        medianWorst("first pick cpu " + n).c_str());
            std::printf("%-20s later pick: first page %s (refresh %s, processor %s; target <= 1000)\n", c,
                        medianWorst("pick " + n).c_str(), medianWorst("pick refresh " + n).c_str(),
                        medianWorst("pick cpu " + n).c_str());
            const double pick = Median("pick refresh " + n), engine = Median("engine " + n);
            std::printf("%-20s engine alone %s (processor %s), later pick's refresh / engine alone: median %.2f\n",
                        c, medianWorst("engine " + n).c_str(), medianWorst("engine cpu " + n).c_str(),
                        engine > 0 ? pick / engine : 0.0);
            std::printf("%-20s fresh memory pages touched (median): first pick %.0f, later pick %.0f, engine alone %.0f\n",
                        c, Median("first pick faults " + n), Median("pick faults " + n), Median("engine faults " + n));
            std::printf("%-20s its steps (processor): letting go of the last refresh %s, template load %s, print list "
                        "and sort %s, preparation %s\n",
                        c, medianWorst("free " + n).c_str(), medianWorst("load " + n).c_str(),
                        medianWorst("list " + n).c_str(), medianWorst("prepare " + n).c_str());
        }
    for (const QString &caption : kTemplates) {
        const double peak = Median("peak " + caption.toStdString());
        std::printf("%-20s peak memory of the refresh %.0f MB, %.2f x the catalogue (target <= 2)\n",
                    caption.toStdString().c_str(), peak / 1e6, peak / double(s.catalogueBytes));
    }
    const double pdf = Median("pdf window"), direct = Median("pdf direct");
    std::printf("PDF of all pages: %.0f ms, drawn directly %.0f ms, ratio %.2f (target <= 2)\n", pdf * 1000,
                direct * 1000, direct > 0 ? pdf / direct : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--make-catalogue") {
        TMovieList made;
        BenchCatalogue::Fill(made, kFilms, 0);
        made.SaveToFile(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "--first-pick")
        return firstPickChild(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    std::fflush(stdout);
    g_setup.reset();
    return 0;
}
