#include "window/grid/TColumnSortKeys.h"

#include "window/grid/GridValues.h"

#include <algorithm>
#include <optional>

namespace {

// The user's collation; where the system names no language (the "C" locale),
// German, the language of the program and its catalogues.
QLocale collationLocale()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::German, QLocale::Germany);
    return locale;
}

} // namespace

QCollator &TColumnSortKeys::Collator(TGridSortKind kind)
{
    static QCollator noCase = [] {
        QCollator c(collationLocale());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    static QCollator withCase = [] {
        QCollator c(collationLocale());
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return kind == TGridSortKind::TextCase ? withCase : noCase;
}

void TColumnSortKeys::Clear()
{
    m_column = -1;
    m_rank.clear();
}

namespace {

// Ranks rows by an ascending compare of their keys.
template<typename Key, typename Less>
std::vector<int> rankRows(const std::vector<Key> &keys, Less less)
{
    const int n = int(keys.size());
    std::vector<int> order(n);
    for (int r = 0; r < n; ++r)
        order[r] = r;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return less(keys[a], keys[b]); });
    std::vector<int> rank(n);
    int current = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && less(keys[order[i - 1]], keys[order[i]]))
            ++current;
        rank[order[i]] = current;
    }
    return rank;
}

} // namespace

void TColumnSortKeys::Build(int column, TGridSortKind kind, int rowCount, const CellText &cellText)
{
    Clear();
    m_column = column;
    m_kind = kind;
    if (kind == TGridSortKind::TextCase || kind == TGridSortKind::TextNoCase) {
        const QCollator &collator = Collator(kind);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(rowCount);
        for (int r = 0; r < rowCount; ++r)
            keys.push_back(collator.sortKey(cellText(r)));
        m_rank = rankRows(keys, [](const QCollatorSortKey &a, const QCollatorSortKey &b) {
            return a.compare(b) < 0;
        });
        return;
    }
    // Cells that do not read as values rank before all others, all equal.
    std::vector<std::optional<double>> values(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        const QString text = cellText(r);
        if (kind == TGridSortKind::Numeric) {
            values[r] = GridValues::ReadNumber(text);
        } else if (kind == TGridSortKind::Date) {
            if (const auto d = GridValues::ReadDate(text))
                values[r] = double(*d);
        } else if (const auto ms = GridValues::TryParseDurationMs(text)) {
            values[r] = double(*ms);
        }
    }
    m_rank = rankRows(values, [](const std::optional<double> &a, const std::optional<double> &b) {
        return b.has_value() && (!a.has_value() || *a < *b);
    });
}
