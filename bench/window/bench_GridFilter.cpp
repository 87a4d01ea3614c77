// Speed of the list grid on a big catalogue: one keystroke in the search box
// (a new filter condition over every row) and sorting by title.
// Target: a keystroke over 100,000 films in under 50 ms.
#include "core/FieldTables.h"
#include "core/TMovieList.h"
#include "window/grid/TFilterCondition.h"
#include "window/grid/TListGrid.h"
#include "window/grid/TMovieFilterProxy.h"
#include "window/grid/TMovieGridModel.h"
#include "window/grid/TSearchBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

constexpr int FilmCount = 100000;

void fillCatalogue(TMovieList &list)
{
    static const char *words[] = {"Der", "Die", "Das", "Herr", "Ringe", "Krieg", "Sterne", "Nacht",
                                  "Über", "Alien", "Matrix", "Rückkehr", "Stadt", "Zeit", "Liebe",
                                  "2001", "7", "Odyssee", "(500)", "Tage", "Sommer", "Ärger", "im",
                                  "Paradies", "Wolken", "Blade", "Runner", "Casablanca"};
    QRandomGenerator rng(42);
    for (int i = 0; i < FilmCount; ++i) {
        TMovie *m = list.AddNew();
        m->Nummer = i + 1;
        QString title;
        const int n = 1 + int(rng.bounded(4));
        for (int w = 0; w < n; ++w) {
            if (w)
                title += u' ';
            title += QString::fromUtf8(words[rng.bounded(int(std::size(words)))]);
        }
        m->SetTitel(title);
        m->FSK = int(rng.bounded(5)) * 6;
        m->Groesse = int(rng.bounded(8000));
        m->Disks = 1;
        m->SetLaenge(QString::number(60 + rng.bounded(120)));
        m->SetGenre(QStringLiteral("Drama"));
    }
}

TColumnModel defaultColumns()
{
    TColumnModel columns;
    for (int i = 0; i < ColumnCount; ++i)
        columns[i] = {DefaultColumnTitles()[i], i, 64};
    return columns;
}

struct Fixture {
    TMovieList list;
    TColumnModel columns = defaultColumns();
    TListGrid grid;
    Fixture()
    {
        fillCatalogue(list);
        grid.resize(900, 500);
        grid.SetColumns(&columns);
        grid.SetupColumns();
        grid.SetMovieList(&list);
        grid.FillGrid();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The search box over "Titel" with "=": each keystroke sets "=*<text>*".
void BM_SearchKeystroke(benchmark::State &state)
{
    Fixture &f = fixture();
    const QStringList texts = {"s", "st", "ste", "ster", "stern", "sterne"};
    int i = 0;
    for (auto _ : state) {
        f.grid.ApplyFilter(QStringLiteral("Titel"), QStringLiteral("=*") + texts[i % texts.size()] + u'*');
        benchmark::DoNotOptimize(f.grid.FilmRowCount());
        ++i;
    }
    f.grid.ClearFilter();
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

// A keystroke as the user makes it: the search box's text changes, the
// condition is built and put in force, and the shown grid repaints.
void BM_SearchBoxKeystrokeShownGrid(benchmark::State &state)
{
    Fixture &f = fixture();
    TSearchBar bar;
    bar.SetGrid(&f.grid);
    f.grid.show();
    QCoreApplication::processEvents();
    const QStringList texts = {"s", "st", "ste", "ster", "stern", "sterne"};
    int i = 0;
    for (auto _ : state) {
        bar.edtFilter->setText(texts[i % texts.size()]);
        f.grid.repaint();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(f.grid.FilmRowCount());
        ++i;
    }
    f.grid.hide();
    f.grid.ClearFilter();
}
BENCHMARK(BM_SearchBoxKeystrokeShownGrid)->Unit(benchmark::kMillisecond);

// The same while the grid is sorted by title.
void BM_SearchKeystrokeSortedByTitle(benchmark::State &state)
{
    Fixture &f = fixture();
    const int titel = f.grid.ColumnOf(QStringLiteral("Titel"));
    if (f.grid.SortColumn() != titel)
        f.grid.ClickSort(titel);
    const QStringList texts = {"r", "ri", "rin", "ring", "ringe"};
    int i = 0;
    for (auto _ : state) {
        f.grid.ApplyFilter(QStringLiteral("Titel"), QStringLiteral("=*") + texts[i % texts.size()] + u'*');
        benchmark::DoNotOptimize(f.grid.FilmRowCount());
        ++i;
    }
    f.grid.ClearFilter();
}
BENCHMARK(BM_SearchKeystrokeSortedByTitle)->Unit(benchmark::kMillisecond);

// The index bar's "sonstige": 37 parts per row.
void BM_IndexSonstige(benchmark::State &state)
{
    Fixture &f = fixture();
    QStringList parts;
    for (char c = 'A'; c <= 'Z'; ++c)
        parts.append(QStringLiteral("!%1*").arg(c));
    for (char c = '0'; c <= '9'; ++c)
        parts.append(QStringLiteral("!%1*").arg(c));
    parts.append(QStringLiteral("!0"));
    const QString condition = parts.join(QStringLiteral(" & "));
    for (auto _ : state) {
        f.grid.ApplyFilter(QStringLiteral("Titel"), condition);
        benchmark::DoNotOptimize(f.grid.FilmRowCount());
    }
    f.grid.ClearFilter();
}
BENCHMARK(BM_IndexSonstige)->Unit(benchmark::kMillisecond);

// A numeric comparison on "FSK" (">=16").
void BM_SearchFsk(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.grid.ApplyFilter(QStringLiteral("FSK"), QStringLiteral(">=16"));
        benchmark::DoNotOptimize(f.grid.FilmRowCount());
    }
    f.grid.ClearFilter();
}
BENCHMARK(BM_SearchFsk)->Unit(benchmark::kMillisecond);

// The condition alone over the title texts, without model and view.
void BM_ConditionOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const TFilterCondition condition(QStringLiteral("=*stern*"));
        int shown = 0;
        for (const TMoviePtr &m : f.list)
            shown += condition.Matches(m->TextField(fieldTitel));
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_ConditionOnly)->Unit(benchmark::kMillisecond);

// Sorting 100,000 rows by title, both ways in turn (sort keys kept).
void BM_SortByTitle(benchmark::State &state)
{
    Fixture &f = fixture();
    const int titel = f.grid.ColumnOf(QStringLiteral("Titel"));
    for (auto _ : state) {
        f.grid.ClickSort(titel);
        benchmark::DoNotOptimize(f.grid.FilmRowCount());
    }
}
BENCHMARK(BM_SortByTitle)->Unit(benchmark::kMillisecond);

// A refill while sorted by title: new rows, new sort keys, sorted again.
void BM_FillGridSortedByTitle(benchmark::State &state)
{
    Fixture &f = fixture();
    const int titel = f.grid.ColumnOf(QStringLiteral("Titel"));
    if (f.grid.SortColumn() != titel)
        f.grid.ClickSort(titel);
    for (auto _ : state) {
        f.grid.FillGrid();
        benchmark::DoNotOptimize(f.grid.Cells(titel, 1));
    }
}
BENCHMARK(BM_FillGridSortedByTitle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
