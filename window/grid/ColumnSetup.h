#pragma once
#include "core/TSettings.h"
#include "window/grid/SortKinds.h"

#include <QString>

#include <array>
#include <functional>

// The list grid's column model logic: where each of the 51 columns stands,
// under which header and how wide. A column is addressed by its index in
// DefaultColumnTitles (the column-model entry), a place in the grid by its
// grid column (0 = leftmost).

using TColumnModel = std::array<TColumnSetting, ColumnCount>;

struct TColumnLayout {
    std::array<int, ColumnCount> EntryAt{};   // grid column -> column-model entry
    std::array<QString, ColumnCount> Header;  // header text, per entry
    std::array<int, ColumnCount> Width{};     // width the grid shows, per entry (0 = hidden)
};

// Places every entry of the model in the grid and repairs the model's
// positions: an entry keeps its Pos when that grid column is still free
// (under its stored title); entries without a valid or free Pos take the
// lowest free grid columns in entry order, under their default titles. When
// every column would be hidden, "Nummer" is shown 30 and "Titel" 200 pixels
// wide; the model keeps its widths.
TColumnLayout SetupColumns(TColumnModel &columns);

// The grid column of the entry whose default title equals title exactly;
// 0 when no default title does.
int ColumnOf(const TColumnModel &columns, const QString &title);

// A column dragged from grid column from to grid column to: the entries
// between shift by one place.
void asgListeColumnMoved(TColumnModel &columns, int from, int to);

// Copies the widths of all grid columns (width of the grid column at each
// entry's Pos) into the model.
void asgListeEndColumnSize(TColumnModel &columns, const std::function<int(int gridColumn)> &width);

// The sort kind of a grid column: that of the entry standing there (the last
// one when several claim it).
TGridSortKind asgListeGetFormat(const TColumnModel &columns, int gridColumn);
