/*
 * Tests TMovieGridModel's cell texts and its snapshot of the catalogue. It then tests TListGrid,
 * which puts the model behind TMovieFilterProxy and adds header-click sorting, filters addressed
 * by column title, and a column layout read from and written back to a TColumnModel. Grid film
 * rows count from 1, below header row 0. Each grid is set up with SetColumns, SetupColumns and
 * SetMovieList, and shows films only after FillGrid, which keeps the current sort and filter in
 * force. The last test clicks a shown grid with the mouse to check the row numbers that the click
 * signals report.
 */
#include "DefaultColumns.h"
#include "core/FieldTables.h"
#include "core/TMovieList.h"
#include "window/grid/TListGrid.h"
#include "window/grid/TMovieFilterProxy.h"
#include "window/grid/TMovieGridModel.h"

#include <QHeaderView>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Adds a film with only a number and a title, and returns it so a test can set further fields.
TMovie *addFilm(TMovieList &list, int number, const QString &title)
{
    TMovie *m = list.AddNew();
    m->Nummer = number;
    m->SetTitel(title);
    return m;
}

// Reads the Titel column in display order over rows 1 through FilmRowCount, skipping header row 0.
QStringList shownTitles(const TListGrid &grid)
{
    QStringList titles;
    for (int row = 1; row <= grid.FilmRowCount(); ++row)
        titles.append(grid.Cells(grid.ColumnOf("Titel"), row));
    return titles;
}

TEST(MovieGridModel, CellTexts)
{
    TMovieList list;
    TMovie *m = addFilm(list, 7, "Alien");
    m->Jahr = -1;
    m->FSK = 16;
    m->SetVerliehenSeit("30.12.1899");
    m->SetLaenge("117");
    m->SetSchonGesehen("ja");
    TMovie *n = addFilm(list, -1, "Brazil");
    n->PictureFile = ".jpg";
    n->SetVerliehenSeit("01.02.2003");
    n->SetCoverVorhanden("nein");

    TMovieGridModel model;
    model.SetMovieList(&list);
    EXPECT_EQ(model.rowCount(), 2);
    // 51 columns; CellText(row, column) uses model rows, which have no header row, unlike the
    // grid's Cells.
    EXPECT_EQ(model.columnCount(), 51);
    EXPECT_EQ(model.CellText(0, 0), QStringLiteral("7"));
    EXPECT_EQ(model.CellText(0, 2), QStringLiteral("Alien"));
    EXPECT_EQ(model.CellText(0, 5), QStringLiteral("-1"));   // stored value unchanged
    EXPECT_EQ(model.CellText(0, 11), QStringLiteral("117"));
    EXPECT_EQ(model.CellText(0, 18), QStringLiteral("ja"));  // "Gesehen?" shows field 19
    EXPECT_EQ(model.CellText(0, 21), QStringLiteral("16"));
    EXPECT_EQ(model.CellText(0, 49), QStringLiteral("nein"));
    EXPECT_EQ(model.CellText(0, 50), QString());              // no date
    EXPECT_EQ(model.CellText(1, 0), QStringLiteral("-1"));
    EXPECT_EQ(model.CellText(1, 49), QStringLiteral("ja"));  // from PictureFile, not field 50
    EXPECT_EQ(model.CellText(1, 50), QStringLiteral("01.02.2003"));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("Brazil"));
    EXPECT_EQ(model.headerData(11, Qt::Horizontal).toString(), QStringLiteral("Länge"));
    // No cell is editable.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(MovieGridModel, ShowsTheLastRefillUntilTheNext)
{
    auto list = std::make_unique<TMovieList>();
    addFilm(*list, 1, "A");
    addFilm(*list, 2, "B");
    TMovieGridModel model;
    model.SetMovieList(list.get());
    list->Delete(1);     // the window has not refilled yet
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.CellText(1, 2), QStringLiteral("B"));
    // Refill takes the list as it is now; row 1 no longer exists and reads as an empty text.
    model.Refill();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.CellText(1, 2), QString());
    // the catalogue replaced before the grid is told: cells stay readable
    list.reset();
    EXPECT_EQ(model.CellText(0, 2), QStringLiteral("A"));
    // A null list leaves the model with no rows.
    model.SetMovieList(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

// Members are destroyed in reverse order, so the grid goes before the column model and the list it
// was given pointers to.
class ListGridTest : public ::testing::Test
{
protected:
    // Columns are set and laid out before the list is attached, the order every grid in this file
    // follows; films added later appear only after FillGrid.
    void SetUp() override
    {
        columns = defaultColumns();
        grid.SetColumns(&columns);
        grid.SetupColumns();
        grid.SetMovieList(&list);
    }
    TMovieList list;
    TColumnModel columns;
    TListGrid grid;
};

TEST_F(ListGridTest, FillGridSortsByNumberAtStart)
{
    addFilm(list, 3, "Cobra");
    addFilm(list, 1, "Alien");
    // Added out of number order; the starting sort is by Nummer, so the titles come out in the
    // order of numbers 1, 2, 3.
    addFilm(list, 2, "brazil");
    // FillGrid returns the totals caption; with no sizes or lengths set, every total is zero.
    EXPECT_EQ(grid.FillGrid(),
              QStringLiteral("Gesamt: 3 Filme   Gesamtgröße: 0 MB   Gesamtdauer: 00:00:00 h verteilt auf: 0 Disks"));
    EXPECT_EQ(shownTitles(grid), QStringList({"Alien", "brazil", "Cobra"}));
    // Row 0 of Cells is the header text.
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("Nummer"));
}

TEST_F(ListGridTest, HeaderClickSortsAndRefillKeepsTheSort)
{
    addFilm(list, 1, "zorro");
    addFilm(list, 2, "Alien");
    addFilm(list, 3, "Matrix");
    grid.FillGrid();
    const int titel = grid.ColumnOf("Titel");
    // The first click sorts ascending; "zorro" coming after "Matrix" shows that case is ignored.
    grid.ClickSort(titel);
    EXPECT_EQ(shownTitles(grid), QStringList({"Alien", "Matrix", "zorro"}));
    grid.ClickSort(titel);
    EXPECT_EQ(grid.SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(shownTitles(grid), QStringList({"zorro", "Matrix", "Alien"}));

    addFilm(list, 4, "Brazil");
    // The refill keeps the descending title sort, so the new "Brazil" lands between Matrix and
    // Alien.
    grid.FillGrid();
    EXPECT_EQ(shownTitles(grid), QStringList({"zorro", "Matrix", "Brazil", "Alien"}));
    EXPECT_EQ(grid.SortColumn(), titel);
}

TEST_F(ListGridTest, NoSortWithFewerThanTwoRows)
{
    addFilm(list, 1, "Alien");
    grid.FillGrid();
    // With one film a header click does nothing, and the sort stays on column 0.
    grid.ClickSort(grid.ColumnOf("Titel"));
    EXPECT_EQ(grid.SortColumn(), 0);
}

TEST_F(ListGridTest, SortByLengthAsDurations)
{
    addFilm(list, 1, "a")->SetLaenge("2:00:00");
    addFilm(list, 2, "b")->SetLaenge("1:45:00");
    addFilm(list, 3, "c")->SetLaenge("90");
    grid.FillGrid();
    grid.ClickSort(grid.ColumnOf(QStringLiteral("Länge")));
    // Lengths compare as durations: "90" comes first as the shortest, then "1:45:00". As plain
    // text the order would be b, a, c.
    EXPECT_EQ(shownTitles(grid), QStringList({"c", "b", "a"}));
}

TEST_F(ListGridTest, FilterStaysInForceOnRefill)
{
    addFilm(list, 1, "Alien");
    addFilm(list, 2, "Batman");
    addFilm(list, 3, "apocalypse now");
    grid.FillGrid();
    // "A*" also keeps "apocalypse now", because begins-with matching ignores case.
    grid.ApplyFilter("Titel", "A*");
    EXPECT_EQ(shownTitles(grid), QStringList({"Alien", "apocalypse now"}));

    addFilm(list, 4, "Amadeus");
    addFilm(list, 5, "Cobra");
    // The filter is applied to the refilled rows: Amadeus passes and Cobra does not.
    grid.FillGrid();
    EXPECT_EQ(shownTitles(grid), QStringList({"Alien", "apocalypse now", "Amadeus"}));
    // the totals count the whole catalogue
    EXPECT_TRUE(grid.TotalsCaption().startsWith(QStringLiteral("Gesamt: 5 Filme")));

    // Turning the filter off shows all five without dropping the condition, which applies again
    // when turned back on.
    grid.SetFilterActive(false);
    EXPECT_EQ(grid.FilmRowCount(), 5);
    grid.SetFilterActive(true);
    EXPECT_EQ(grid.FilmRowCount(), 3);

    grid.ClearFilter();
    EXPECT_EQ(grid.FilmRowCount(), 5);
}

TEST_F(ListGridTest, TypingAndErasingShowsWhatAFreshFilterShows)
{
    // Enough films for the rows to be tested in parallel slices, titles
    // with umlauts and mixed case.
    QRandomGenerator rng(5);
    const QStringList words = {"Stern", "stadt", "Ärger", "über", "Ster", "Nacht", "sTERNE", "Östern", "Rest"};
    for (int i = 0; i < 40000; ++i)
        addFilm(list, i + 1, (words[rng.bounded(int(words.size()))] + u' ' + words[rng.bounded(int(words.size()))]));
    grid.FillGrid();
    // A second grid over the same list; clearing its filter before each step makes it test every
    // row from scratch, so it shows what the step-by-step filtered grid must match.
    TListGrid fresh;
    TColumnModel freshColumns = defaultColumns();
    fresh.SetColumns(&freshColumns);
    fresh.SetupColumns();
    fresh.SetMovieList(&list);
    fresh.FillGrid();
    // Growing texts narrow the rows shown before; erasing, a "?", another
    // column or a begins-with search must not reuse them wrongly.
    const QStringList steps = {"=*s*", "=*st*", "=*ste*", "=*ster*", "=*stern*", "=*ster*", "=*st*", "=*s?e*",
                               "=*ö*", "=*öst*", "st*", "ste*", "=*te*", "sterne", "=*", "=*r*", "=*rn*", "!*rn*",
                               "=*rn e*", "=*n*&*ü*", "=*n*"};
    for (const QString &condition : steps) {
        grid.ApplyFilter("Titel", condition);
        fresh.ClearFilter();
        fresh.ApplyFilter("Titel", condition);
        ASSERT_EQ(grid.FilmRowCount(), fresh.FilmRowCount()) << condition.toStdString();
        EXPECT_EQ(shownTitles(grid), shownTitles(fresh)) << condition.toStdString();
    }
    // A refill after a narrowing search tests the new rows.
    grid.ApplyFilter("Titel", "=*ster*");
    grid.ApplyFilter("Titel", "=*stern*");
    fresh.ApplyFilter("Titel", "=*stern*");
    // Added after the narrowing, so the refill must not be limited to rows that matched before.
    addFilm(list, 50001, "Sternstunde");
    grid.FillGrid();
    fresh.FillGrid();
    EXPECT_EQ(shownTitles(grid), shownTitles(fresh));
    EXPECT_TRUE(shownTitles(grid).contains("Sternstunde"));
}

TEST_F(ListGridTest, FilterGoesByDefaultTitleWhereverTheColumnStands)
{
    addFilm(list, 1, "Alien")->FSK = 16;
    addFilm(list, 2, "Batman")->FSK = 12;
    addFilm(list, 3, "Cobra")->FSK = 18;
    // Swapping the positions of logical columns 21 and 0 puts FSK first on screen and Nummer at
    // position 21.
    columns[21].Pos = 0;     // "FSK" first
    columns[0].Pos = 21;
    grid.SetupColumns();
    grid.FillGrid();
    EXPECT_EQ(grid.ColumnOf("FSK"), 0);
    // The filter finds its column by title, wherever the column now stands.
    grid.ApplyFilter("FSK", ">=16");
    EXPECT_EQ(shownTitles(grid), QStringList({"Alien", "Cobra"}));
    // an unknown title filters grid column 0, here "FSK"
    grid.ApplyFilter("Unbekannt", "12");
    // "12" matches only Batman's FSK of 12.
    EXPECT_EQ(shownTitles(grid), QStringList({"Batman"}));
}

TEST_F(ListGridTest, RowIsTiedToTheFilmItShowsEvenWhenNumbersRepeat)
{
    TMovie *first = addFilm(list, 5, "Erster");
    TMovie *second = addFilm(list, 5, "Zweiter");
    TMovie *other = addFilm(list, 6, "Dritter");
    grid.FillGrid();
    grid.ClickSort(grid.ColumnOf("Titel"));   // Dritter, Erster, Zweiter
    EXPECT_EQ(grid.MovieOfRow(1), other);
    EXPECT_EQ(grid.MovieOfRow(2), first);
    EXPECT_EQ(grid.MovieOfRow(3), second);    // same number, yet its own film
    EXPECT_EQ(grid.MovieOfRow(0), nullptr);   // the header
    EXPECT_EQ(grid.MovieOfRow(4), nullptr);
    // RowOfMovie is the inverse of MovieOfRow and returns the 1-based row.
    EXPECT_EQ(grid.RowOfMovie(other), 1);
    // A film taken out of the list before the next refill is no longer offered.
    list.Remove(second);
    EXPECT_EQ(grid.MovieOfRow(3), nullptr);
}

TEST_F(ListGridTest, SetupColumnsPlacesSectionsAndHeaders)
{
    // Logical column 2, renamed, moves to the front and column 0 moves to position 2; a width of 0
    // hides column 3.
    columns[2].Pos = 0;
    columns[2].Title = "Name";
    columns[0].Pos = 2;
    columns[3].Width = 0;
    grid.SetupColumns();
    QHeaderView *header = grid.horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), 2);
    // Cells reads by visual position: position 0 now shows column 2's title.
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("Name"));
    EXPECT_EQ(grid.Cells(2, 0), QStringLiteral("Nummer"));
    EXPECT_TRUE(header->isSectionHidden(3));
    EXPECT_EQ(header->sectionSize(2), 64);
}

TEST_F(ListGridTest, AllHiddenShowsNummerAndTitel)
{
    for (auto &c : columns)
        c.Width = 0;
    grid.SetupColumns();
    QHeaderView *header = grid.horizontalHeader();
    EXPECT_FALSE(header->isSectionHidden(0));
    // Nummer and Titel are shown at widths 30 and 200, the rest stay hidden, and the column model
    // keeps its zero widths.
    EXPECT_EQ(header->sectionSize(0), 30);
    EXPECT_EQ(header->sectionSize(2), 200);
    EXPECT_TRUE(header->isSectionHidden(1));
    EXPECT_EQ(columns[0].Width, 0);
}

TEST_F(ListGridTest, MovingAndResizingWritesTheModel)
{
    int changes = 0;
    QObject::connect(&grid, &TListGrid::ColumnsChanged, [&] { ++changes; });
    // Dragging section 2 to position 5 shifts the sections at positions 3..5 one place left, so
    // column 3 takes position 2 and column 5 takes position 4; each change is written back to the
    // column model.
    grid.horizontalHeader()->moveSection(2, 5);
    EXPECT_EQ(columns[2].Pos, 5);
    EXPECT_EQ(columns[3].Pos, 2);
    EXPECT_EQ(columns[5].Pos, 4);
    grid.horizontalHeader()->resizeSection(7, 120);
    EXPECT_EQ(columns[7].Width, 120);
    // Resizing one section leaves the other widths unchanged.
    EXPECT_EQ(columns[0].Width, 64);
    // One ColumnsChanged for the move and one for the resize.
    EXPECT_EQ(changes, 2);
    // ColumnOf returns the visual position, so Titel is found at 5 after the move.
    EXPECT_EQ(grid.ColumnOf("Titel"), 5);
}

} // namespace

namespace {

TEST(ListGridMouse, RowsAreNumberedFromOneBelowTheHeader)
{
    TMovieList list;
    addFilm(list, 1, "Alien");
    addFilm(list, 2, "Brazil");
    TColumnModel columns = defaultColumns();
    TListGrid grid;
    grid.SetColumns(&columns);
    grid.SetupColumns();
    grid.SetMovieList(&list);
    grid.FillGrid();
    // Shown and exposed so the viewport has real geometry for visualRect and can receive the
    // simulated clicks.
    grid.resize(600, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    QList<QPair<int, int>> clicks, rightClicks, anyClicks;
    QObject::connect(&grid, &TListGrid::ClickCell, [&](int r, int c) { clicks.append({r, c}); });
    QObject::connect(&grid, &TListGrid::RightClickCell, [&](int r, int c) { rightClicks.append({r, c}); });
    QObject::connect(&grid, &TListGrid::GridClick, [&](int r, int c) { anyClicks.append({r, c}); });

    // Proxy row 1 is the second film; grid rows count from 1 below the header, so the click
    // reports row 2.
    const QRect cell = grid.visualRect(grid.Proxy()->index(1, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(clicks, (QList<QPair<int, int>>{{2, 2}}));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_TRUE(grid.SelectionFrame());
    EXPECT_EQ(grid.MovieOfRow(grid.Row())->Titel(), QStringLiteral("Brazil"));

    // below the last row: no cell
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.center().x(), 250));
    // Empty space emits GridClick with -1, -1 and no ClickCell.
    EXPECT_EQ(anyClicks.last(), (QPair<int, int>{-1, -1}));
    EXPECT_EQ(clicks.size(), 1);

    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.visualRect(grid.Proxy()->index(0, 0)).center());
    // A right click also moves the current row to the clicked film.
    EXPECT_EQ(rightClicks.last(), (QPair<int, int>{1, 0}));
    EXPECT_EQ(grid.Row(), 1);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, QPoint(10, 250));
    // A right click on empty space reports -1, -1.
    EXPECT_EQ(rightClicks.last(), (QPair<int, int>{-1, -1}));
}

} // namespace
