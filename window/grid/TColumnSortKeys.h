#pragma once
#include "window/grid/SortKinds.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>

#include <functional>
#include <vector>

// Sort keys of one grid column, made once per sort so that the many compares
// of sorting 100,000 rows need neither number parsing nor collation again.
class TColumnSortKeys
{
public:
    using CellText = std::function<QString(int row)>;

    void Build(int column, TGridSortKind kind, int rowCount, const CellText &cellText);
    void Clear();

    bool IsBuilt() const { return m_column >= 0; }
    int Column() const { return m_column; }

    // Ascending compare of two rows; the same order as CompareCells.
    int Compare(int rowA, int rowB) const;

    // The collator of the text kinds (case-insensitive for TextNoCase).
    static QCollator &Collator(TGridSortKind kind);

private:
    int m_column = -1;
    TGridSortKind m_kind = TGridSortKind::TextNoCase;
    std::vector<double> m_values;
    std::vector<bool> m_valid;
    std::vector<QCollatorSortKey> m_keys;
};
