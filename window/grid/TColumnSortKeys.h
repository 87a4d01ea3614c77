#pragma once
#include "core/TFieldText.h"
#include "window/grid/SortKinds.h"

#include <QString>

#include <functional>
#include <vector>

// Sort keys of one grid column: every row's rank in the column's ascending
// order (equal cells share a rank). Made once after a refill, so the many
// compares of sorting and re-filtering 100,000 rows are integer compares,
// without number parsing or collation. Text columns are ranked in the
// program's text order (TTextCollation) by short collation keys
// (TCollationKeys), so a column of long texts costs about as much as one of
// titles.
class TColumnSortKeys
{
public:
    using CellText = std::function<QString(int row)>;
    // A cell as the film keeps it, or written into buffer; called from
    // several threads at once, each with its own buffer.
    using CellField = std::function<TFieldText(int row, QString &buffer)>;

    void Build(int column, TGridSortKind kind, int rowCount, const CellText &cellText);
    void Build(int column, TGridSortKind kind, int rowCount, const CellField &cellField);
    void Clear();

    bool IsBuilt() const { return m_column >= 0; }
    int Column() const { return m_column; }

    // Ascending compare of two rows; the same order as CompareCells.
    int Compare(int rowA, int rowB) const { return m_rank[rowA] - m_rank[rowB]; }
    int Rank(int row) const { return m_rank[row]; }

private:
    int m_column = -1;
    TGridSortKind m_kind = TGridSortKind::TextNoCase;
    std::vector<int> m_rank;
};
