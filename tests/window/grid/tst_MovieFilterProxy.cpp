#include "DefaultColumns.h"
#include "core/FieldTables.h"
#include "core/TMovieList.h"
#include "window/grid/SortKinds.h"
#include "window/grid/TFilterCondition.h"
#include "window/grid/TListGrid.h"
#include "window/grid/TMovieFilterProxy.h"
#include "window/grid/TMovieGridModel.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int TitelEntry = 2;

// A grid over a catalogue big enough for the rows to be tested in parallel
// slices, with repeated titles (ties), mixed case, umlauts, and contents.
struct BigGrid {
    TMovieList list;
    TColumnModel columns = defaultColumns();
    TListGrid grid;
    const int titel;
    const int inhalt;

    explicit BigGrid(int films = 30000)
        : titel((grid.SetColumns(&columns), grid.SetupColumns(), grid.ColumnOf(QStringLiteral("Titel"))))
        , inhalt(grid.ColumnOf(QStringLiteral("Inhalt")))
    {
        QRandomGenerator rng(17);
        const QStringList words = {"Stern", "stadt", "Ärger", "über", "Ster", "Nacht", "sTERNE", "Östern", "Rest", "ſtern"};
        for (int i = 0; i < films; ++i) {
            TMovie *m = list.AddNew();
            m->Nummer = int(rng.bounded(500));
            m->FSK = int(rng.bounded(19));
            m->SetTitel(words[rng.bounded(int(words.size()))] + u' ' + words[rng.bounded(int(words.size()))]);
            QString contents;
            for (int w = 20 + int(rng.bounded(60)); w > 0; --w)
                contents += words[rng.bounded(int(words.size()))] + u' ';
            m->SetInhalt(contents);
        }
        grid.SetMovieList(&list);
        grid.FillGrid();
    }

    std::vector<const TMovie *> shown() const
    {
        // Through the model: MovieOfRow looks each film up in the list.
        std::vector<const TMovie *> films;
        const TMovieFilterProxy *proxy = grid.Proxy();
        for (int row = 0; row < proxy->rowCount(); ++row)
            films.push_back(grid.GridModel()->MovieAt(proxy->mapToSource(proxy->index(row, 0)).row()));
        return films;
    }

    // The plain way: sort all films of the list stably by the sort column's
    // compare (once per sort order), then test each in that order.
    std::vector<const TMovie *> expected(int entry, const QString &condition)
    {
        const int sortEntry = grid.Proxy()->SortColumn();
        const bool descending = grid.SortOrder() == Qt::DescendingOrder;
        if (sortedEntry != sortEntry || sortedDescending != descending) {
            sorted.clear();
            for (const TMoviePtr &m : list)
                sorted.push_back(m.get());
            const TGridSortKind kind = ColumnSortKind(sortEntry);
            std::stable_sort(sorted.begin(), sorted.end(), [&](const TMovie *a, const TMovie *b) {
                const int order = CompareCells(kind, TMovieGridModel::CellText(*a, sortEntry),
                                               TMovieGridModel::CellText(*b, sortEntry));
                return descending ? order > 0 : order < 0;
            });
            sortedEntry = sortEntry;
            sortedDescending = descending;
        }
        const TFilterCondition compiled(condition);
        std::vector<const TMovie *> films;
        for (const TMovie *m : sorted) {
            if (compiled.Matches(TMovieGridModel::CellText(*m, entry)))
                films.push_back(m);
        }
        return films;
    }
    std::vector<const TMovie *> sorted;
    int sortedEntry = -1;
    bool sortedDescending = false;
};

// Typing, erasing and retyping, with every kind of condition the search box
// and the index bar make, under three sort orders: the grid shows exactly
// the films, in exactly the order, of a plain filter and a stable sort.
TEST(MovieFilterProxy, SearchesShowWhatAPlainFilterShows)
{
    BigGrid g;
    const QStringList steps = {"=*s*", "=*st*", "=*ste*", "=*ster*", "=*stern*", "=*ster*", "=*st*", "=*s*",
                               "=*st*", "=*s?e*", "=*ö*", "=*öst*", "st*", "ste*", "=*te*", "sterne", "=*",
                               "=*r*", "=*rn*", "!*rn*", "=*rn e*", "=*n*&*ü*", "=*n*", "s*|n*", ">rest",
                               "<=n", "=*ſ*", "=*\\**", "", "=**", "=*s*"};
    for (const int sortColumn : {g.grid.ColumnOf(QStringLiteral("Nummer")), g.titel, g.titel}) {
        g.grid.ClickSort(sortColumn);
        for (const int column : {g.titel, g.inhalt}) {
            const int entry = column == g.titel ? TitelEntry : int(DefaultColumnTitles().indexOf("Inhalt"));
            const QString title = DefaultColumnTitles()[entry];
            for (const QString &condition : steps) {
                g.grid.ApplyFilter(title, condition);
                const auto expected = g.expected(entry, condition);
                const auto shown = g.shown();
                ASSERT_EQ(shown.size(), expected.size()) << title.toStdString() << " " << condition.toStdString();
                ASSERT_TRUE(shown == expected) << title.toStdString() << " " << condition.toStdString()
                                                   << " sorted by " << g.grid.SortColumn() << " "
                                                   << int(g.grid.SortOrder());
            }
        }
    }
    // A numeric condition on another column.
    g.grid.ApplyFilter(QStringLiteral("FSK"), QStringLiteral(">=16"));
    EXPECT_TRUE(g.shown() == g.expected(int(DefaultColumnTitles().indexOf("FSK")), QStringLiteral(">=16")));
}

// Contents too long to fold (more than 16 million characters) are searched
// where the films keep them, through copies of their heads and of the
// places found: with the searched words rare and anywhere in the texts,
// typing on, erasing and new words still show what a plain filter shows.
TEST(MovieFilterProxy, LongContentsShowWhatAPlainFilterShows)
{
    BigGrid g(10000);
    QRandomGenerator rng(23);
    const QStringList filler = {"und", "die", "das", "mit", "ein", "über", "wird", "Nacht"};
    const QStringList rare = {"Stern", "sterne", "Östern", "Rest", "ſtern", "Ärger", "Reste"};
    const int entry = int(DefaultColumnTitles().indexOf("Inhalt"));
    qsizetype characters = 0;
    for (const TMoviePtr &m : g.list) {
        QString contents;
        for (int w = 300 + int(rng.bounded(200)); w > 0; --w) {
            contents += rng.bounded(60) == 0 ? rare[rng.bounded(int(rare.size()))]
                                             : filler[rng.bounded(int(filler.size()))];
            contents += u' ';
        }
        m->SetInhalt(contents);
        characters += contents.size();
    }
    g.grid.FillGrid();
    // More than the folded column takes (16 << 20 characters).
    ASSERT_GT(characters, qsizetype(16) << 20);
    const QString title = DefaultColumnTitles()[entry];
    const QStringList steps = {"=*s*", "=*st*", "=*ste*", "=*ster*", "=*stern*", "=*sterne*", "=*sterne u*",
                               "=*sterne und*", "=*sterne u*", "=*ö*", "=*öst*", "=*östern*", "=*östern d*",
                               "=*r*", "=*re*", "=*res*", "=*rest*", "=*reste*", "=*er*", "=*ter*", "=*ster*",
                               "=*ſ*", "=*ſt*", "=*x*", "=*ä*", "=*är*", "=*ärger*", "=*ärger n*"};
    for (const QString &condition : steps) {
        g.grid.ApplyFilter(title, condition);
        const auto expected = g.expected(entry, condition);
        ASSERT_EQ(g.shown().size(), expected.size()) << condition.toStdString();
        ASSERT_TRUE(g.shown() == expected) << condition.toStdString();
    }
    // A remembered search comes back, and typing on from it searches again.
    g.grid.Proxy()->ForgetSearches();
    for (const QString &condition : {u"=*n*"_qs, u"=*na*"_qs, u"=*n*"_qs, u"=*na*"_qs, u"=*nac*"_qs, u"=*nacht*"_qs}) {
        g.grid.ApplyFilter(title, condition);
        ASSERT_TRUE(g.shown() == g.expected(entry, condition)) << condition.toStdString();
    }
}

// Films with the same title keep their list order, ascending and
// descending alike.
TEST(MovieFilterProxy, EqualCellsKeepListOrderBothWays)
{
    TMovieList list;
    TColumnModel columns = defaultColumns();
    TListGrid grid;
    grid.SetColumns(&columns);
    grid.SetupColumns();
    const QStringList titles = {"beta", "Alpha", "BETA", "alpha", "Beta", "gamma", "ALPHA"};
    for (int i = 0; i < titles.size(); ++i) {
        TMovie *m = list.AddNew();
        m->Nummer = i + 1;
        m->SetTitel(titles[i]);
    }
    grid.SetMovieList(&list);
    grid.FillGrid();
    const int titel = grid.ColumnOf(QStringLiteral("Titel"));
    auto numbers = [&] {
        QStringList n;
        for (int row = 1; row <= grid.FilmRowCount(); ++row)
            n.append(grid.Cells(0, row));
        return n.join(u' ');
    };
    grid.ClickSort(titel);
    EXPECT_EQ(numbers(), QStringLiteral("2 4 7 1 3 5 6"));
    grid.ClickSort(titel);
    EXPECT_EQ(numbers(), QStringLiteral("6 1 3 5 2 4 7"));
    grid.ApplyFilter(QStringLiteral("Titel"), QStringLiteral("=*a*"));
    EXPECT_EQ(numbers(), QStringLiteral("6 1 3 5 2 4 7"));
    grid.ApplyFilter(QStringLiteral("Titel"), QStringLiteral("=*l*"));
    EXPECT_EQ(numbers(), QStringLiteral("2 4 7"));
}

// Results and keys kept between keystrokes belong to the rows of the last
// refill: after a film changes and the grid is filled again, searching,
// erasing back to an earlier text and sorting all see the new texts.
TEST(MovieFilterProxy, KeptResultsFollowAnEditedFilmAfterTheRefill)
{
    BigGrid g(20000);
    TMovie *edited = g.list.Items(123);
    edited->SetTitel(QStringLiteral("Alpha"));
    edited->SetInhalt(QStringLiteral("nichts"));
    g.grid.FillGrid();
    g.grid.ClickSort(g.titel);
    EXPECT_EQ(g.grid.MovieOfRow(1), edited);

    for (const QString column : {"Titel", "Inhalt"}) {
        g.grid.ApplyFilter(column, QStringLiteral("=*z*"));
        g.grid.ApplyFilter(column, QStringLiteral("=*zq*"));
        EXPECT_EQ(g.grid.FilmRowCount(), 0);
        edited->SetField(column == u"Titel" ? fieldTitel : fieldInhalt, QStringLiteral("Zqx Zeta"));
        g.grid.FillGrid();
        // The narrowed search and the remembered wider one both see the edit.
        EXPECT_EQ(g.grid.FilmRowCount(), 1) << column.toStdString();
        EXPECT_EQ(g.grid.MovieOfRow(1), edited);
        g.grid.ApplyFilter(column, QStringLiteral("=*z*"));
        EXPECT_EQ(g.grid.RowOfMovie(edited), 1);
        const int wider = g.grid.FilmRowCount();
        // Tested anew instead of remembered: the same rows.
        g.grid.Proxy()->ForgetSearches();
        g.grid.ApplyFilter(column, QStringLiteral("=*zq*"));
        g.grid.ApplyFilter(column, QStringLiteral("=*z*"));
        EXPECT_EQ(g.grid.FilmRowCount(), wider);
        g.grid.ClearFilter();
    }
    // The title's sort keys are made anew: "Zqx Zeta" now sorts last.
    EXPECT_EQ(g.grid.MovieOfRow(g.grid.FilmRowCount()), edited);
    // A deleted film leaves the results too.
    g.grid.ApplyFilter(QStringLiteral("Titel"), QStringLiteral("=*zq*"));
    g.list.Remove(edited);
    g.grid.FillGrid();
    EXPECT_EQ(g.grid.FilmRowCount(), 0);
}

// The current film and the selected row stay on their film while the
// filter and the sort change, and are dropped when the film is hidden.
TEST(MovieFilterProxy, CurrentFilmFollowsFilterAndSort)
{
    BigGrid g(2000);
    // A broken model invariant stops the test program.
    QAbstractItemModelTester tester(g.grid.Proxy(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.grid.FillGrid();
    g.grid.SelectRow(10);
    const TMovie *current = g.grid.MovieOfRow(10);
    const QString title = current->Titel();
    g.grid.ClickSort(g.titel);
    EXPECT_EQ(g.grid.MovieOfRow(g.grid.Row()), current);
    g.grid.ApplyFilter(QStringLiteral("Titel"), title);
    EXPECT_EQ(g.grid.MovieOfRow(g.grid.Row()), current);
    EXPECT_TRUE(g.grid.selectionModel()->isRowSelected(g.grid.Row() - 1, {}));
    g.grid.ApplyFilter(QStringLiteral("Titel"), QStringLiteral("=*") + title + QStringLiteral("x*"));
    EXPECT_EQ(g.grid.Row(), 0);
}

} // namespace
