#include "window/grid/SortKinds.h"

#include "window/grid/GridValues.h"
#include "window/grid/TColumnSortKeys.h"

#include <optional>

TGridSortKind ColumnSortKind(int columnIndex)
{
    switch (columnIndex) {
    case 0: case 5: case 6: case 9: case 21: case 22: case 27: case 29: case 41: case 42:
        return TGridSortKind::Numeric;
    case 8:
        return TGridSortKind::TextCase;
    case 11:
        return TGridSortKind::Duration;
    case 14: case 43: case 44: case 45: case 50:
        return TGridSortKind::Date;
    default:
        return TGridSortKind::TextNoCase;
    }
}

namespace {

template<typename T>
int compareOptional(const std::optional<T> &a, const std::optional<T> &b)
{
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

} // namespace

int CompareCells(TGridSortKind kind, const QString &a, const QString &b)
{
    switch (kind) {
    case TGridSortKind::Numeric:
        return compareOptional(GridValues::ReadNumber(a), GridValues::ReadNumber(b));
    case TGridSortKind::Date:
        return compareOptional(GridValues::ReadDate(a), GridValues::ReadDate(b));
    case TGridSortKind::Duration:
        return compareOptional(GridValues::TryParseDurationMs(a), GridValues::TryParseDurationMs(b));
    case TGridSortKind::TextCase:
    case TGridSortKind::TextNoCase:
        return TColumnSortKeys::Collator(kind).compare(a, b);
    }
    return 0;
}
