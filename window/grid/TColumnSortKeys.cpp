#include "window/grid/TColumnSortKeys.h"

#include "core/ParallelWork.h"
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

QCollator newCollator(TGridSortKind kind)
{
    QCollator c(collationLocale());
    c.setCaseSensitivity(kind == TGridSortKind::TextCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return c;
}

} // namespace

QCollator &TColumnSortKeys::Collator(TGridSortKind kind)
{
    static QCollator noCase = newCollator(TGridSortKind::TextNoCase);
    static QCollator withCase = newCollator(TGridSortKind::TextCase);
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

// Ranks rows by their texts' collation keys. Making a key costs far more
// than comparing two, so on a big catalogue the keys are made in slices side
// by side (each slice with a collator of its own), the slices sorted side by
// side, and the sorted slices merged.
std::vector<int> rankTexts(TGridSortKind kind, int rowCount, const TColumnSortKeys::CellText &cellText)
{
    const int slices = ParallelWork::SliceCount(rowCount, 4096);
    std::vector<std::vector<QCollatorSortKey>> parts(static_cast<size_t>(slices));
    std::vector<int> order(static_cast<size_t>(rowCount));
    std::vector<std::pair<int, int>> bounds(static_cast<size_t>(slices));
    ParallelWork::Slices(rowCount, slices, [&](int slice, int from, int to) {
        const QCollator own = newCollator(kind);
        std::vector<QCollatorSortKey> &keys = parts[size_t(slice)];
        keys.reserve(size_t(std::max(0, to - from)));
        for (int r = from; r < to; ++r)
            keys.push_back(own.sortKey(cellText(r)));
        for (int r = from; r < to; ++r)
            order[size_t(r)] = r;
        bounds[size_t(slice)] = {from, to};
    });
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(rowCount));
    for (std::vector<QCollatorSortKey> &part : parts) {
        for (QCollatorSortKey &key : part)
            keys.push_back(std::move(key));
    }
    auto less = [&keys](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; };
    ParallelWork::Slices(rowCount, slices, [&](int, int from, int to) {
        std::sort(order.begin() + from, order.begin() + to, less);
    });
    for (size_t done = 1; done < bounds.size(); ++done)
        std::inplace_merge(order.begin(), order.begin() + bounds[done].first, order.begin() + bounds[done].second, less);
    std::vector<int> rank(static_cast<size_t>(rowCount));
    int current = 0;
    for (int i = 0; i < rowCount; ++i) {
        if (i > 0 && less(order[size_t(i - 1)], order[size_t(i)]))
            ++current;
        rank[size_t(order[size_t(i)])] = current;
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
        m_rank = rankTexts(kind, rowCount, cellText);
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
