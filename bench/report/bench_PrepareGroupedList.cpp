// Target: preparing a one-line list of 100,000 films with one group level
// (genre) and totals (count and length per genre, grand total) takes under
// one second.
//
// The baseline does the same work by hand, the way a program without a
// report engine would: per record it asks the same host callback for the
// same fields, builds the same text objects at the same places, breaks pages
// at the same height, counts and sums per genre and fills in the page
// numbers at the end. Both sides produce identical prepared pages (checked
// before timing), so the ratio is what the engine's generality costs.
#include "bench/BenchPreparedPages.h"
#include "report/TfrMemoView.h"
#include "report/TfrPreparedPages.h"
#include "report/TfrReport.h"
#include "report/TfrUserDataset.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kFilms = 100000;
// Shared by the template's data band and HandLayout::band, so both sides fit the same number of
// rows on a page and break at the same record.
constexpr double kRow = 5.0;

struct Film {
    QString nummer, titel, jahr, genre, laenge;
};

// Realistic texts: titles of 15..60 characters, 24 genres in runs as the
// catalogue sorted by genre gives them, some films without a length.
std::vector<Film> makeFilms(int n)
{
    // The genre index i * 24 / n makes one contiguous run per genre: with n = 100000, films 0 to
    // 4166 get index 0, film 4167 gets index 1, and so on, so the group header changes 23 times in
    // all.
    static const char *const genres[] = {
        "Abenteuer", "Action",  "Animation", "Biografie", "Dokumentation", "Drama",   "Familie",   "Fantasy",
        "Film-Noir", "Horror",  "Komödie",   "Krimi",     "Kurzfilm",      "Musical", "Musik",     "Mystery",
        "Romantik",  "Science-Fiction", "Serie", "Sport", "Thriller",      "Western", "Kriegsfilm", "Zeichentrick"};
    static const char *const words[] = {"Die", "Rückkehr", "des", "letzten", "Königs", "Nacht", "über", "Berlin",
                                        "Spiel", "mit", "dem", "Feuer", "Gefährliche", "Liebschaften", "im", "Süden"};
    std::vector<Film> films;
    films.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        Film f;
        f.nummer = QString::number(i + 1);
        QString t;
        // Titles have 3 + i % 6 words, so 3 to 8; for i = 1 the indices (i * 7 + w * 3) % 16 are
        // 7, 10, 13, 0, giving "Berlin dem Liebschaften Die".
        for (int w = 0; w < 3 + i % 6; ++w)
            t += QLatin1String(words[(i * 7 + w * 3) % 16]) + QLatin1Char(' ');
        // Drops the space appended after the last word.
        f.titel = t.trimmed();
        // Years run from 1930 to 2024 (i % 95 is 0..94).
        f.jahr = QString::number(1930 + i % 95);
        f.genre = QString::fromUtf8(genres[i * 24 / n]);
        // Films 0, 13, 26 and so on get an empty length; the rest get 70 to 179.
        f.laenge = i % 13 == 0 ? QString() : QString::number(70 + i % 110);
        films.push_back(std::move(f));
    }
    return films;
}

// The callback captures this and reads the film at dataset.RecNo(), so whoever moves the record
// (the engine, or HandLayout::Run through SetRecNo) decides which film answers; a copy of a Host
// would still read the original's members.
struct Host {
    std::vector<Film> films = makeFilms(kFilms);
    TfrUserDataset dataset;
    TfrReport::TGetValueByNameEvent getValue;

    Host()
    {
        dataset.SetRecordCount(kFilms);
        getValue = [this](const QString &name, QVariant &value) {
            const Film &f = films[size_t(dataset.RecNo())];
            // A name not listed leaves value as the caller passed it.
            if (name == QLatin1String("Titel"))
                value = f.titel;
            else if (name == QLatin1String("Nummer"))
                value = f.nummer;
            else if (name == QLatin1String("Jahr"))
                value = f.jahr;
            else if (name == QLatin1String("Genre"))
                value = f.genre;
            else if (name == QLatin1String("Laenge"))
                value = f.laenge;
        };
    }
};

// The memo spans the whole band height; the band takes ownership through AddObject and the
// returned pointer stays owned by it.
TfrMemoView *addMemo(TfrBand *band, double x, double w, const QString &text)
{
    auto m = std::make_unique<TfrMemoView>();
    m->Rect = QRectF(x, 0, w, band->Height);
    m->Memo = QStringList{text};
    return static_cast<TfrMemoView *>(band->AddObject(std::move(m)));
}

// Band heights here (10, 7, 5, 6, 6, 8) are the numbers HandLayout hard-codes; changing one side
// without the other makes the prepared pages differ and printRatio refuses a ratio.
void makeTemplate(TfrReport &report)
{
    TfrPage *page = report.AddPage();
    addMemo(page->AddBand(TfrBandType::PageHeader, 10), 0, 190, QStringLiteral("Filmliste nach Genre"));
    TfrBand *head = page->AddBand(TfrBandType::GroupHeader, 7);
    // A new group starts whenever the Genre value changes between records, which is what Run
    // checks with g != genre.
    head->Condition = QStringLiteral("Genre");
    addMemo(head, 0, 190, QStringLiteral("[Genre]"));
    TfrBand *data = page->AddBand(TfrBandType::MasterData, kRow);
    addMemo(data, 0, 15, QStringLiteral("[Nummer]"));
    addMemo(data, 17, 130, QStringLiteral("[Titel]"));
    addMemo(data, 150, 15, QStringLiteral("[Jahr]"));
    addMemo(data, 170, 20, QStringLiteral("[Laenge]"));
    addMemo(page->AddBand(TfrBandType::GroupFooter, 6), 0, 190,
            QStringLiteral("[COUNT()] Filme, [SUM(Laenge)] Min."));
    addMemo(page->AddBand(TfrBandType::ReportSummary, 6), 0, 190,
            QStringLiteral("Gesamt: [COUNT()] Filme, [SUM(Laenge)] Min."));
    addMemo(page->AddBand(TfrBandType::PageFooter, 8), 0, 190, QStringLiteral("Seite [PAGE#] von [TOTALPAGES]"));
}

// The same list laid out by hand.
class HandLayout
{
public:
    // The layout keeps a reference to the template's first page, so the report must outlive the
    // HandLayout.
    HandLayout(Host &host, const TfrReport &report, TfrPreparedPages &out)
        : m_host(host), m_out(out), m_layout(*report.Page(0))
    {
        const QRectF c = m_layout.ContentRect();
        m_left = c.left();
        m_top = c.top();
        // Both limits leave 8 units at the bottom, the height of the page footer band, so a band
        // is moved to the next page rather than overlapping the footer.
        m_limit = c.bottom() - 8;
        m_footerY = c.bottom() - 8;
    }

    void Run()
    {
        // Without clearing, each benchmark iteration would append its pages to those of the
        // previous run, since the same TfrPreparedPages is passed in every time.
        m_out.Clear();
        newPage();
        const int n = m_host.dataset.RecordCount();
        QString genre;
        int count = 0, total = 0;
        double sum = 0, totalSum = 0;
        for (int r = 0; r < n; ++r) {
            m_host.dataset.SetRecNo(r);
            const QString g = value(QStringLiteral("Genre"));
            // The r == 0 test opens the first group even if the first genre equals the empty
            // starting value.
            if (r == 0 || g != genre) {
                if (r > 0)
                    groupFooter(count, sum);
                genre = g;
                count = 0;
                sum = 0;
                band(7, {{0, 190, g}});
            }
            band(kRow, {{0, 15, value(QStringLiteral("Nummer"))},
                        {17, 130, value(QStringLiteral("Titel"))},
                        {150, 15, value(QStringLiteral("Jahr"))},
                        {170, 20, value(QStringLiteral("Laenge"))}});
            double v = 0;
            // A length is summed only when ReadNumber accepts its text, yet the film is still
            // counted below.
            if (TfrValue::ReadNumber(value(QStringLiteral("Laenge")), v)) {
                sum += v;
                totalSum += v;
            }
            ++count;
            ++total;
        }
        groupFooter(count, sum);
        // The summary is an ordinary band, so it may itself start a new page; qint64 drops any
        // fraction of the sum.
        band(6, {{0, 190, QStringLiteral("Gesamt: %1 Filme, %2 Min.").arg(total).arg(qint64(totalSum))}});
        pageFooter();
        // Page numbers wait until every page exists because the total is only known then; each
        // page's last object is its footer, since pageFooter is the last placement before every
        // newPage and at the end of Run.
        const QString pages = QString::number(m_out.Count());
        for (int i = 0; i < m_out.Count(); ++i) {
            auto &last = m_out.Page(i)->Objects.back();
            last->Memo = QStringList{QStringLiteral("Seite %1 von %2").arg(i + 1).arg(pages)};
        }
    }

private:
    struct Cell {
        double x, w;
        QString text;
    };

    QString value(const QString &name)
    {
        QVariant v;
        m_host.getValue(name, v);
        return v.toString();
    }
    void groupFooter(int count, double sum)
    {
        band(6, {{0, 190, QStringLiteral("%1 Filme, %2 Min.").arg(count).arg(qint64(sum))}});
    }
    void band(double height, std::initializer_list<Cell> cells)
    {
        // The tolerance keeps a band that fits exactly from moving to the next page because of
        // rounding in the summed heights.
        if (m_y + height > m_limit + 1e-6) {
            pageFooter();
            newPage();
        }
        place(m_y, height, cells);
        m_y += height;
    }
    void place(double y, double height, std::initializer_list<Cell> cells)
    {
        for (const Cell &c : cells) {
            // A copy of a ready object, as the engine copies the template's.
            auto m = std::make_unique<TfrMemoView>(m_proto);
            m->Rect = QRectF(m_left + c.x, y, c.w, height);
            m->Memo = QStringList{c.text};
            m_page->Objects.push_back(std::move(m));
        }
    }
    void newPage()
    {
        // Every page begins with the 10-unit header placed at the content top, and m_y starts
        // below it.
        m_page = m_out.AddPage(m_layout);
        m_y = m_top;
        place(m_y, 10, {{0, 190, QStringLiteral("Filmliste nach Genre")}});
        m_y += 10;
    }
    // The footer text stays empty here and is filled in at the end of Run.
    void pageFooter() { place(m_footerY, 8, {{0, 190, QString()}}); }

    Host &m_host;
    TfrPreparedPages &m_out;
    const TfrPage &m_layout;
    TfrPreparedPage *m_page = nullptr;
    const TfrMemoView m_proto;
    double m_left = 0, m_top = 0, m_limit = 0, m_footerY = 0, m_y = 0;
};


// host is declared before report, so it is built first and destroyed last; the report holds a
// pointer to its dataset and a copy of its callback.
struct Fixture {
    Host host;
    TfrReport report;
    Fixture()
    {
        makeTemplate(report);
        report.SetDataset(&host.dataset);
        report.SetValuesByName(host.getValue);
    }
};

// Built once on first use, outside any timing, and shared by both benchmarks and printRatio.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_EngineGroupedList(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        if (!f.report.PrepareReport())
            state.SkipWithError("preparation failed");
        benchmark::DoNotOptimize(f.report.PreparedPages().Count());
    }
    state.counters["pages"] = f.report.PreparedPages().Count();
    state.counters["records/s"] = benchmark::Counter(double(state.iterations()) * kFilms, benchmark::Counter::kIsRate);
}
// With UseRealTime the reported time is wall-clock, and the CPU time column covers all threads of
// the process.
BENCHMARK(BM_EngineGroupedList)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_HandLaidOutGroupedList(benchmark::State &state)
{
    Fixture &f = fixture();
    TfrPreparedPages pages;
    for (auto _ : state) {
        // A fresh HandLayout per iteration, writing into the same pages, which Run clears first.
        HandLayout(f.host, f.report, pages).Run();
        benchmark::DoNotOptimize(pages.Count());
    }
    state.counters["pages"] = pages.Count();
    state.counters["records/s"] = benchmark::Counter(double(state.iterations()) * kFilms, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HandLaidOutGroupedList)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Both sides once more outside Google Benchmark's loop, same clock, for the
// ratio; the results must be identical before any time counts.
void printRatio()
{
    Fixture &f = fixture();
    TfrPreparedPages hand;
    using Clock = std::chrono::steady_clock;
    // The best of three rounds is kept for each side, which damps scheduling noise; 1e9 seconds
    // only seeds the minimum.
    double engineBest = 1e9, handBest = 1e9;
    for (int round = 0; round < 3; ++round) {
        auto t0 = Clock::now();
        f.report.PrepareReport();
        auto t1 = Clock::now();
        HandLayout(f.host, f.report, hand).Run();
        auto t2 = Clock::now();
        engineBest = std::min(engineBest, std::chrono::duration<double>(t1 - t0).count());
        handBest = std::min(handBest, std::chrono::duration<double>(t2 - t1).count());
    }
    // Only the last round's output of each side is compared.
    if (!BenchPreparedPages::Same(f.report.PreparedPages(), hand)) {
        std::printf("ERROR: engine and hand layout differ; no ratio\n");
        return;
    }
    // A ratio above 1 means the engine took longer than the hand layout.
    std::printf("%d films, %d pages: engine %.0f ms (%.0f records/s), by hand %.0f ms; ratio engine/hand %.2f\n",
                kFilms, hand.Count(), engineBest * 1000, kFilms / engineBest, handBest * 1000, engineBest / handBest);
}

} // namespace

int main(int argc, char **argv)
{
    // An offscreen platform lets the benchmark run without a display unless the caller chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Runs before the benchmarks, so the shared fixture is built and checked first.
    printRatio();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
