// Printing 100,000 films through the print window, as the user starts it,
// over a catalogue of realistic texts loaded from its file. Targets:
//  - the refresh (template loaded from disk, print list, sort, preparation)
//    of the shipped "Genreliste" and "Filmliste": under one second each, and
//    at most 1.5 times the engine alone preparing the same pages in the same
//    run (template already in memory, records already in print order, a
//    host that hands out ready texts: the floor of that preparation);
//  - the first page on screen after the refresh starts, painted through the
//    real preview (offscreen): under one second;
//  - a PDF of all pages of "Genreliste": at most twice drawing the same text
//    runs and lines with QPdfWriter and QPainter directly, same resolution;
//  - the peak memory a refresh adds (the process's high-water mark, reset
//    before): at most twice the catalogue's size in memory.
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

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kFilms = 100000;
const QStringList kTemplates{QStringLiteral("Genreliste"), QStringLiteral("Filmliste")};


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

struct Setup {
    QTemporaryDir dir;
    QString catalogueFile;
    TMovieList catalog;
    qint64 catalogueBytes = 0; // resident memory the loaded catalogue holds
    Errors errors;
    std::unique_ptr<TfrmPrint> window;
    PaintCounter paints;

    Setup()
    {
        SetAppDir(dir.path());
        QDir().mkpath(dir.path() + QStringLiteral("/Templates"));
        const QString shipped = QStringLiteral(REEL_SOURCE_DIR "/resources/Templates/");
        for (const QString &name : kTemplates)
            QFile::copy(shipped + name + QStringLiteral(".frf"),
                        dir.path() + QStringLiteral("/Templates/") + name + QStringLiteral(".frf"));
        catalogueFile = dir.path() + QStringLiteral("/Filme.qxc");
        // Made by another process: making 100,000 films here would leave
        // this process's heap full of holes that the program never has
        // after opening a catalogue, and every allocation would pay for them.
        QProcess maker;
        maker.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                    {QStringLiteral("--make-catalogue"), catalogueFile});
        if (!maker.waitForFinished(300000) || maker.exitCode() != 0)
            std::fprintf(stderr, "the catalogue could not be made\n");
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
        window->resize(1000, 800);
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
};

std::unique_ptr<Setup> g_setup; // made on first use, gone before the application

Setup &setup()
{
    if (!g_setup)
        g_setup = std::make_unique<Setup>();
    return *g_setup;
}

// The engine alone over the same records: the same template, already in
// memory, the print list's order, and per record the ready values of the
// names the template asks for, through the same hooks the window's host
// serves: the names it binds once per preparation by their key, the
// others by name.
struct EngineOnly {
    TfrReport report;
    TfrUserDataset dataset;
    Errors errors;
    std::vector<std::pair<QString, std::vector<QVariant>>> columns;
    QStringList boundNames;
    std::vector<std::vector<TfrValue>> bound; // by key: boundNames' index

    explicit EngineOnly(TfrmPrint &window)
    {
        const int count = window.PrintMovies->Count();
        report.SetErrorBox(&errors);
        report.LoadFromFile(window.SelectedTemplate()->text(1));
        report.SetDataset(&dataset);
        dataset.SetRecordCount(count);
        // The names the window's host answered, with every record's answer.
        TfrReport &probe = *window.frReport1;
        const auto host = probe.OnGetValue;
        const auto bind = probe.OnBindValue;
        QStringList names;
        probe.OnGetValue = [&](const QString &name, QVariant &value) {
            host(name, value);
            if (value.isValid() && !names.contains(name))
                names << name;
        };
        probe.OnBindValue = [&](const QString &name) {
            const int key = bind(name);
            if (key >= 0 && !boundNames.contains(name))
                boundNames << name;
            return key;
        };
        probe.PrepareReport();
        probe.OnGetValue = host;
        probe.OnBindValue = bind;
        for (const QString &name : names) {
            std::vector<QVariant> values(static_cast<size_t>(count));
            for (int r = 0; r < count; ++r) {
                window.frUserDataset1.SetRecNo(r);
                host(name, values[size_t(r)]);
            }
            columns.emplace_back(name, std::move(values));
        }
        for (const QString &name : boundNames) {
            std::vector<TfrValue> values(static_cast<size_t>(count));
            for (int r = 0; r < count; ++r) {
                window.frUserDataset1.SetRecNo(r);
                QVariant v;
                host(name, v);
                values[size_t(r)] = TfrValue::FromVariant(v);
            }
            bound.push_back(std::move(values));
        }
        report.OnGetValue = [this](const QString &name, QVariant &value) {
            for (const auto &c : columns)
                if (c.first == name) {
                    value = c.second[size_t(dataset.RecNo())];
                    return;
                }
        };
        report.OnBindValue = [this](const QString &name) { return int(boundNames.indexOf(name)); };
        report.OnGetBoundValue = [this](int key, TfrValue &value, TfrTextStore &) {
            value = bound[size_t(key)][size_t(dataset.RecNo())];
        };
    }
};


const std::string kRefresh = "refresh ";
const std::string kEngine = "engine ";
const std::string kFirstPage = "first page ";

void BM_PrintWindowRefresh(benchmark::State &state)
{
    Setup &s = setup();
    const QString caption = kTemplates.at(int(state.range(0)));
    const std::string name = caption.toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        s.choose(QString());
        s.errors.Messages.clear();
        const int paintsBefore = s.paints.Paints;
        state.ResumeTiming();
        const double t0 = BenchClock::Now(), c0 = cpuNow(), f0 = minorFaults();
        s.choose(caption); // the refresh
        const double t1 = BenchClock::Now(), c1 = cpuNow(), f1 = minorFaults();
        // What the user sees: the preview painting its first page.
        s.window->frPreview1->viewport()->repaint();
        const double t2 = BenchClock::Now(), c2 = cpuNow();
        state.PauseTiming();
        if (!s.errors.Messages.isEmpty() || s.window->frReport1->PreparedPages().Count() < 100
            || s.paints.Paints == paintsBefore || s.window->frPreview1->Page() != 1) {
            state.SkipWithError("refresh failed or nothing painted");
            break;
        }
        BenchClock::Take(kRefresh + name, t1 - t0);
        BenchClock::Take(kFirstPage + name, t2 - t0);
        BenchClock::Take("cpu " + kRefresh + name, c1 - c0);
        BenchClock::Take("faults " + kRefresh + name, f1 - f0);
        BenchClock::Take("cpu " + kFirstPage + name, c2 - c0);
        state.ResumeTiming();
    }
    state.counters["pages"] = s.window->frReport1->PreparedPages().Count();
}
BENCHMARK(BM_PrintWindowRefresh)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EngineOnly(benchmark::State &state)
{
    Setup &s = setup();
    const QString caption = kTemplates.at(int(state.range(0)));
    const std::string name = caption.toStdString();
    s.choose(caption);
    EngineOnly engine(*s.window);
    const auto &windowPages = s.window->frReport1->PreparedPages();
    const int count = engine.dataset.RecordCount();
    for (auto _ : state) {
        // The window frees its earlier pages outside its timing too.
        state.PauseTiming();
        engine.dataset.SetRecordCount(0);
        engine.report.PrepareReport();
        engine.dataset.SetRecordCount(count);
        state.ResumeTiming();
        const double t0 = BenchClock::Now(), c0 = cpuNow(), f0 = minorFaults();
        const bool ok = engine.report.PrepareReport();
        const double t1 = BenchClock::Now(), c1 = cpuNow(), f1 = minorFaults();
        if (!ok || !BenchPreparedPages::Same(engine.report.PreparedPages(), windowPages)) {
            state.SkipWithError("engine pages differ from the window's");
            break;
        }
        BenchClock::Take(kEngine + name, t1 - t0);
        BenchClock::Take("cpu " + kEngine + name, c1 - c0);
        BenchClock::Take("faults " + kEngine + name, f1 - f0);
    }
    state.counters["pages"] = engine.report.PreparedPages().Count();
}
BENCHMARK(BM_EngineOnly)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The refresh's own steps one by one, so a slowdown can be traced: letting
// go of the last refresh's pages and print list (which the refresh row
// does before its timing), the template load, the print list with its
// sort, the preparation with the window's host. Freed small chunks leave
// the allocator work (merging them) that a later request pays for, so the
// steps follow the freeing in the refresh's order; where the steps add up
// to less than the refresh row, that work fell into the refresh.
void BM_RefreshLayers(benchmark::State &state)
{
    Setup &s = setup();
    const QString caption = kTemplates.at(int(state.range(0)));
    const std::string name = caption.toStdString();
    s.choose(caption);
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
        BenchClock::Take("free " + name, c0 - cFree);
        BenchClock::Take("load " + name, c1 - c0);
        BenchClock::Take("list " + name, c2 - c1);
        BenchClock::Take("prepare " + name, c3 - c2);
    }
}
BENCHMARK(BM_RefreshLayers)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeakMemoryOfRefresh(benchmark::State &state)
{
    Setup &s = setup();
    const QString caption = kTemplates.at(int(state.range(0)));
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
    s.choose(kTemplates.at(0));
    const QString file = s.dir.path() + QStringLiteral("/liste.pdf");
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

void printSummary()
{
    using BenchClock::Best;
    const Setup &s = setup();
    std::printf("\n%d films, catalogue %.0f MB in memory, load average %.1f\n", kFilms, s.catalogueBytes / 1e6,
                [] { double l[1] = {0}; return getloadavg(l, 1) == 1 ? l[0] : -1.0; }());
    for (const QString &caption : kTemplates) {
        const std::string n = caption.toStdString();
        const double refresh = Best(kRefresh + n), engine = Best(kEngine + n), first = Best(kFirstPage + n);
        const double peak = Best("peak " + n);
        const double cRefresh = Best("cpu " + kRefresh + n), cEngine = Best("cpu " + kEngine + n);
        std::printf("%-11s refresh %5.0f ms, engine alone %5.0f ms, ratio %.2f (target <= 1.5, <= 1000 ms)\n",
                    n.c_str(), refresh * 1000, engine * 1000, engine > 0 ? refresh / engine : 0.0);
        std::printf("%-11s   processor time: refresh %5.0f ms, engine alone %5.0f ms, ratio %.2f\n", n.c_str(),
                    cRefresh * 1000, cEngine * 1000, cEngine > 0 ? cRefresh / cEngine : 0.0);
        std::printf("%-11s   pages of fresh memory touched: refresh %.0f, engine alone %.0f\n", n.c_str(),
                    Best("faults " + kRefresh + n), Best("faults " + kEngine + n));
        std::printf("%-11s   its steps (processor time): letting go of the last refresh %.1f ms (outside the refresh's "
                    "timing), template load %.1f ms, print list and sort %.1f ms, preparation %.0f ms\n",
                    n.c_str(), Best("free " + n) * 1000, Best("load " + n) * 1000, Best("list " + n) * 1000,
                    Best("prepare " + n) * 1000);
        std::printf("%-11s first page painted after %5.0f ms (processor %5.0f ms; target <= 1000 ms)\n", n.c_str(),
                    first * 1000, Best("cpu " + kFirstPage + n) * 1000);
        std::printf("%-11s peak memory of the refresh %.0f MB, %.2f x the catalogue (target <= 2)\n", n.c_str(),
                    peak / 1e6, peak / double(s.catalogueBytes));
    }
    const double pdf = Best("pdf window"), direct = Best("pdf direct");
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    std::fflush(stdout);
    g_setup.reset();
    return 0;
}
