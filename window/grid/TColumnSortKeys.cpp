#include "window/grid/TColumnSortKeys.h"

#include "core/ParallelWork.h"
#include "core/TCollationKeys.h"
#include "core/TTextCollation.h"
#include "window/grid/GridValues.h"

#include <algorithm>
#include <memory>
#include <optional>

void TColumnSortKeys::Clear()
{
    m_column = -1;
    m_rank.clear();
}

namespace {

Qt::CaseSensitivity caseOf(TGridSortKind kind)
{
    return kind == TGridSortKind::TextCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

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
// by side (each thread with a collator of its own), the slices sorted side
// by side, and the sorted slices merged.
std::vector<int> rankTextsByFullKeys(TGridSortKind kind, int rowCount, const TColumnSortKeys::CellText &cellText)
{
    const int slices = ParallelWork::SliceCount(rowCount, 4096);
    std::vector<std::vector<QCollatorSortKey>> parts(static_cast<size_t>(slices));
    std::vector<int> order(static_cast<size_t>(rowCount));
    std::vector<std::pair<int, int>> bounds(static_cast<size_t>(slices));
    ParallelWork::Slices(rowCount, slices, [&](int slice, int from, int to) {
        const QCollator &own = TTextCollation::Collator(caseOf(kind));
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

// A row in the sort of a text column, with the head of its key at hand.
struct TTextRow {
    TCollationKeys::THead Head;
    int Row = 0;
};

// Ranks rows by the short collation keys of their texts, in the program's
// text order with the kind's case sensitivity. The keys are made and each
// slice sorted side by side, then the sorted slices merged in pairs, the
// pairs side by side. Where two keys cannot tell the order, the texts are
// compared.
std::vector<int> rankTexts(TGridSortKind kind, int rowCount, const TColumnSortKeys::CellField &cellField)
{
    const TCollationKeys prototype(caseOf(kind));
    if (!prototype.IsValid()) {
        return rankTextsByFullKeys(kind, rowCount, [&](int row) {
            QString buffer;
            return cellField(row, buffer).toString();
        });
    }
    const int slices = ParallelWork::SliceCount(rowCount, 4096);
    std::vector<std::unique_ptr<TCollationKeys>> parts(static_cast<size_t>(slices));
    std::vector<std::pair<int, int>> bounds(static_cast<size_t>(slices));
    std::vector<quint8> sliceOf(static_cast<size_t>(rowCount));
    std::vector<TTextRow> rows(static_cast<size_t>(rowCount));
    // Ascending compare of two rows: by the heads, else the keys, else the
    // texts on the calling thread's collator.
    auto compare = [&](const TCollationKeys &own, const TTextRow &a, const TTextRow &b) {
        const int byHeads = TCollationKeys::CompareHeads(a.Head, b.Head);
        if (byHeads != TCollationKeys::Undecided)
            return byHeads;
        const size_t sa = sliceOf[size_t(a.Row)], sb = sliceOf[size_t(b.Row)];
        const int byKeys = TCollationKeys::CompareKeys(*parts[sa], a.Row - bounds[sa].first, *parts[sb],
                                                       b.Row - bounds[sb].first);
        if (byKeys != TCollationKeys::Undecided)
            return byKeys;
        QString bufferA, bufferB;
        return own.Compare(cellField(a.Row, bufferA), cellField(b.Row, bufferB));
    };
    ParallelWork::Slices(rowCount, slices, [&](int slice, int from, int to) {
        auto own = std::make_unique<TCollationKeys>(prototype);
        QString buffer;
        for (int r = from; r < to; ++r) {
            own->Add(cellField(r, buffer));
            sliceOf[size_t(r)] = quint8(slice);
            rows[size_t(r)] = {own->Head(r - from), r};
        }
        bounds[size_t(slice)] = {from, to};
        parts[size_t(slice)] = std::move(own);
        const TCollationKeys &keys = *parts[size_t(slice)];
        std::sort(rows.begin() + from, rows.begin() + to,
                  [&](const TTextRow &a, const TTextRow &b) { return compare(keys, a, b) < 0; });
    });
    // Sorted runs, merged two by two into the other buffer until one is left.
    std::vector<int> runs;
    for (const auto &[from, to] : bounds)
        runs.push_back(from);
    runs.push_back(rowCount);
    std::vector<TTextRow> merged(rows.size());
    while (runs.size() > 2) {
        const int pairs = int(runs.size()) / 2;
        ParallelWork::Slices(pairs, pairs, [&](int pair, int, int) {
            const TCollationKeys own(prototype);
            const size_t first = size_t(2 * pair);
            const int from = runs[first], middle = runs[first + 1];
            const int to = first + 2 < runs.size() ? runs[first + 2] : middle;
            std::merge(rows.begin() + from, rows.begin() + middle, rows.begin() + middle, rows.begin() + to,
                       merged.begin() + from,
                       [&](const TTextRow &a, const TTextRow &b) { return compare(own, a, b) < 0; });
        });
        std::vector<int> next;
        for (size_t i = 0; i + 1 < runs.size(); i += 2)
            next.push_back(runs[i]);
        next.push_back(rowCount);
        runs = std::move(next);
        rows.swap(merged);
    }
    const TCollationKeys own(prototype);
    std::vector<int> rank(static_cast<size_t>(rowCount));
    int current = 0;
    for (int i = 0; i < rowCount; ++i) {
        if (i > 0 && compare(own, rows[size_t(i - 1)], rows[size_t(i)]) < 0)
            ++current;
        rank[size_t(rows[size_t(i)].Row)] = current;
    }
    return rank;
}

} // namespace

void TColumnSortKeys::Build(int column, TGridSortKind kind, int rowCount, const CellText &cellText)
{
    Build(column, kind, rowCount, [&cellText](int row, QString &buffer) {
        buffer = cellText(row);
        return TFieldText(QStringView(buffer));
    });
}

void TColumnSortKeys::Build(int column, TGridSortKind kind, int rowCount, const CellField &cellField)
{
    Clear();
    m_column = column;
    m_kind = kind;
    if (kind == TGridSortKind::TextCase || kind == TGridSortKind::TextNoCase) {
        m_rank = rankTexts(kind, rowCount, cellField);
        return;
    }
    // Cells that do not read as values rank before all others, all equal.
    std::vector<std::optional<double>> values(rowCount);
    QString buffer;
    for (int r = 0; r < rowCount; ++r) {
        const QString text = cellField(r, buffer).toString();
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
