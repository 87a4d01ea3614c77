#pragma once
#include <QString>

// How the list grid sorts a column when its header is clicked.
enum class TGridSortKind {
    Numeric,    // the cell texts read as numbers
    TextCase,   // text, case-sensitive
    TextNoCase, // text ignoring case
    Date,       // the cell texts read as short dates
    Duration,   // running times, see GridValues::TryParseDurationMs
};

// The sort kind of a column of the column model (index into
// DefaultColumnTitles); text ignoring case outside 0..50.
TGridSortKind ColumnSortKind(int columnIndex);

// Ascending compare of two cells of a column of that kind: negative, 0 or
// positive. Texts are compared in the program's text order (TTextCollation).
// A cell that does not
// read as a number, date or running time sorts before every cell that does;
// two such cells are equal.
int CompareCells(TGridSortKind kind, const QString &a, const QString &b);
