/*
 * Maps a column's field kind to a sort kind and compares two cell texts by that kind. Numbers,
 * dates and running times are read through GridValues, and texts are ordered through
 * TTextCollation.
 */
#include "window/grid/SortKinds.h"

#include "core/FieldTables.h"
#include "core/TTextCollation.h"

#include "window/grid/GridValues.h"

#include <optional>

TGridSortKind ColumnSortKind(int columnIndex)
{
    // Plain text and cover-flag fields, like any kind not listed, fall through to text ignoring
    // case.
    switch (KindOfField(ColumnFieldIndex(columnIndex))) {
    case FieldKind::Integer:
    case FieldKind::NumberText:
        return TGridSortKind::Numeric;
    case FieldKind::CaseText:
        return TGridSortKind::TextCase;
    case FieldKind::Duration:
        return TGridSortKind::Duration;
    case FieldKind::Date:
        return TGridSortKind::Date;
    case FieldKind::Text:
    case FieldKind::CoverFlag:
        break;
    }
    return TGridSortKind::TextNoCase;
}

namespace {

template<typename T>
int compareOptional(const std::optional<T> &a, const std::optional<T> &b)
{
    // A missing value sorts first: absent against present gives -1, present against absent gives
    // 1, and two absent values give 0.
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
        return TTextCollation::Compare(a, b, kind == TGridSortKind::TextCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }
    // Reached only for a value outside the enumerators.
    return 0;
}
