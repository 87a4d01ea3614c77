/*
 * Tests SetupColumns, which places every entry of a TColumnModel on its own grid column and
 * returns a layout of EntryAt, Header and Width per grid column, together with the helpers that
 * map names, moves, widths and sort kinds between entries and grid columns. Each case starts from
 * defaultColumns and changes Pos, Title or Width before the call.
 */
#include "DefaultColumns.h"
#include "core/FieldTables.h"
#include "window/grid/ColumnSetup.h"

#include <gtest/gtest.h>

namespace {

// Every entry owns exactly one grid column, and the layout agrees with Pos.
void expectConsistent(const TColumnModel &columns, const TColumnLayout &layout)
{
    // Counts the entries that point at each grid column; any count other than one means a
    // duplicate or a free column.
    std::array<int, ColumnCount> seen{};
    for (int i = 0; i < ColumnCount; ++i) {
        ASSERT_GE(columns[i].Pos, 0);
        ASSERT_LT(columns[i].Pos, ColumnCount);
        // EntryAt must be the inverse of Pos.
        EXPECT_EQ(layout.EntryAt[columns[i].Pos], i);
        ++seen[columns[i].Pos];
    }
    for (int n : seen)
        EXPECT_EQ(n, 1);
}

TEST(ColumnSetup, DefaultsStayInPlace)
{
    auto columns = defaultColumns();
    columns[2].Title = "Filmtitel";
    const auto layout = SetupColumns(columns);
    expectConsistent(columns, layout);
    for (int i = 0; i < ColumnCount; ++i)
        EXPECT_EQ(columns[i].Pos, i);
    EXPECT_EQ(layout.Header[2], QStringLiteral("Filmtitel"));
    EXPECT_EQ(layout.Width[2], 64);
}

TEST(ColumnSetup, SamePosLowerIndexWins)
{
    auto columns = defaultColumns();
    // Entry 7 claims column 3; the lower index, entry 3, keeps it, and entry 7 is placed like an
    // unplaced entry.
    columns[7].Pos = 3;            // "Codec" claims the place of "Land"
    columns[7].Title = "Mein Codec";
    columns[7].Width = 80;
    const auto layout = SetupColumns(columns);
    expectConsistent(columns, layout);
    EXPECT_EQ(columns[3].Pos, 3);
    // grid column 7 became free; it is the lowest one, so "Codec" goes there
    // under its default title and keeps its width
    EXPECT_EQ(columns[7].Pos, 7);
    EXPECT_EQ(layout.Header[7], QStringLiteral("Codec"));
    EXPECT_EQ(layout.Width[7], 80);
}

TEST(ColumnSetup, UnplacedEntriesTakeLowestFreeColumns)
{
    auto columns = defaultColumns();
    // Reversed, entry i sits at ColumnCount - 1 - i; entry 0 at 50 shows that the last grid column
    // is 50.
    for (int i = 0; i < ColumnCount; ++i)
        columns[i].Pos = ColumnCount - 1 - i;   // reversed order
    // Entries 10 and 11 would have taken 40 and 39; -1 and 77 are out of range, so they fill the
    // free columns 39 and 40 in index order.
    columns[10].Pos = -1;
    columns[11].Pos = 77;
    const auto layout = SetupColumns(columns);
    expectConsistent(columns, layout);
    EXPECT_EQ(columns[0].Pos, 50);
    EXPECT_EQ(columns[10].Pos, 39);   // grid columns 39 and 40 were left free
    EXPECT_EQ(columns[11].Pos, 40);
}

TEST(ColumnSetup, EmptyTitleStillOccupiesItsColumn)
{
    auto columns = defaultColumns();
    columns[4].Title.clear();
    // An empty title does not give up the place: entry 4 keeps column 4, and entry 5 loses its
    // claim and takes the freed column 5.
    columns[5].Pos = 4;
    const auto layout = SetupColumns(columns);
    expectConsistent(columns, layout);
    EXPECT_EQ(columns[4].Pos, 4);
    EXPECT_EQ(columns[5].Pos, 5);
    EXPECT_TRUE(layout.Header[4].isEmpty());
}

TEST(ColumnSetup, AllHiddenShowsNummerAndTitel)
{
    auto columns = defaultColumns();
    for (auto &c : columns)
        c.Width = 0;
    columns[9].Width = -5;
    // With no positive width, the layout shows column 0 at 30 and column 2 at 200 while the model
    // widths stay 0; a negative width appears as 0.
    const auto layout = SetupColumns(columns);
    EXPECT_EQ(layout.Width[0], 30);
    EXPECT_EQ(layout.Width[2], 200);
    EXPECT_EQ(layout.Width[9], 0);
    EXPECT_EQ(columns[0].Width, 0);
    EXPECT_EQ(columns[2].Width, 0);
}

TEST(ColumnSetup, OneShownColumnIsEnough)
{
    auto columns = defaultColumns();
    for (auto &c : columns)
        c.Width = 0;
    // A single positive width is enough to skip that fallback, so columns 0 and 2 stay hidden.
    columns[16].Width = 90;
    const auto layout = SetupColumns(columns);
    EXPECT_EQ(layout.Width[0], 0);
    EXPECT_EQ(layout.Width[2], 0);
    EXPECT_EQ(layout.Width[16], 90);
}

TEST(ColumnSetup, ColumnOfGoesByDefaultTitle)
{
    auto columns = defaultColumns();
    columns[2].Title = "Name";
    columns[2].Pos = 0;
    columns[0].Pos = 2;
    SetupColumns(columns);
    // ColumnOf finds an entry by its default title and returns its Pos; "Name" and "titel" match
    // no default title exactly and yield 0 here.
    EXPECT_EQ(ColumnOf(columns, "Titel"), 0);
    EXPECT_EQ(ColumnOf(columns, "Nummer"), 2);
    EXPECT_EQ(ColumnOf(columns, "Name"), 0);         // not a default title
    EXPECT_EQ(ColumnOf(columns, "titel"), 0);        // case counts
    EXPECT_EQ(ColumnOf(columns, QStringLiteral("Verliehen seit")), 50);
}

TEST(ColumnSetup, MoveShiftsTheColumnsBetween)
{
    auto columns = defaultColumns();
    // Moving from 2 to 5 shifts the entries at 3 to 5 one column left; moving back restores every
    // default position.
    asgListeColumnMoved(columns, 2, 5);
    EXPECT_EQ(columns[2].Pos, 5);
    EXPECT_EQ(columns[3].Pos, 2);
    EXPECT_EQ(columns[4].Pos, 3);
    EXPECT_EQ(columns[5].Pos, 4);
    EXPECT_EQ(columns[6].Pos, 6);
    EXPECT_EQ(columns[1].Pos, 1);
    asgListeColumnMoved(columns, 5, 2);
    for (int i = 0; i < ColumnCount; ++i)
        EXPECT_EQ(columns[i].Pos, i);
}

TEST(ColumnSetup, ResizeCopiesAllWidths)
{
    auto columns = defaultColumns();
    asgListeColumnMoved(columns, 0, 1);
    // After swapping 0 and 1, the callback gets grid columns: entry 0 at grid column 1 gets 10,
    // entry 1 at column 0 gets 0, and entry 50 gets 500.
    asgListeEndColumnSize(columns, [](int gridColumn) { return gridColumn * 10; });
    EXPECT_EQ(columns[0].Width, 10);
    EXPECT_EQ(columns[1].Width, 0);
    EXPECT_EQ(columns[50].Width, 500);
}

TEST(ColumnSetup, SortKindOfGridColumn)
{
    auto columns = defaultColumns();
    // The sort kind goes by the entry at each grid column: column 0 now holds "Länge", column 1
    // the shifted "Nummer", and grid column 51 gives TextNoCase.
    asgListeColumnMoved(columns, 11, 0);   // "Länge" first
    EXPECT_EQ(asgListeGetFormat(columns, 0), TGridSortKind::Duration);
    EXPECT_EQ(asgListeGetFormat(columns, 1), TGridSortKind::Numeric);   // "Nummer"
    EXPECT_EQ(asgListeGetFormat(columns, 51), TGridSortKind::TextNoCase);
}

} // namespace
