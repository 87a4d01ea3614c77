#include "core/MovieSort.h"

#include "core/TMovieComparer.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <vector>

TSortKind FieldSortKind(int index)
{
    if (IsIntegerField(index))
        return TSortKind::Integer;
    if (AllFields.contains(index))
        return TSortKind::Text;
    return TSortKind::None;
}

void SortMoviesByField(QList<TMoviePtr> &movies, int fieldIndex)
{
    const TSortKind kind = FieldSortKind(fieldIndex);
    if (kind == TSortKind::None || movies.size() < 2)
        return;

    if (kind == TSortKind::Integer) {
        const bool sorted = std::is_sorted(movies.cbegin(), movies.cend(), [&](const TMoviePtr &a, const TMoviePtr &b) {
            return a->GetIntField(fieldIndex) < b->GetIntField(fieldIndex);
        });
        if (sorted)
            return;
        std::vector<std::pair<qint32, TMoviePtr>> keyed;
        keyed.reserve(size_t(movies.size()));
        for (TMoviePtr &m : movies)
            keyed.emplace_back(m->GetIntField(fieldIndex), std::move(m));
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (qsizetype i = 0; i < movies.size(); ++i)
            movies[i] = std::move(keyed[size_t(i)].second);
        return;
    }

    const QCollator *collator = TMovieComparer::TextCollator();
    std::vector<qsizetype> order(size_t(movies.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    // Empty texts sort first; only the rest need keys.
    auto firstNonEmpty = std::stable_partition(order.begin(), order.end(), [&](qsizetype i) {
        return movies.at(i)->TextField(fieldIndex).isEmpty();
    });
    if (!collator) {
        std::vector<QString> keys(size_t(movies.size()));
        for (auto it = firstNonEmpty; it != order.end(); ++it)
            keys[size_t(*it)] = movies.at(*it)->TextField(fieldIndex).toString().toCaseFolded();
        std::stable_sort(firstNonEmpty, order.end(), [&](qsizetype a, qsizetype b) {
            return keys[size_t(a)] < keys[size_t(b)];
        });
    } else {
        std::vector<QCollatorSortKey> keys;
        std::vector<qsizetype> keyOf(size_t(movies.size()), -1);
        keys.reserve(size_t(order.end() - firstNonEmpty));
        for (auto it = firstNonEmpty; it != order.end(); ++it) {
            keyOf[size_t(*it)] = qsizetype(keys.size());
            keys.push_back(collator->sortKey(movies.at(*it)->TextField(fieldIndex).toString()));
        }
        std::stable_sort(firstNonEmpty, order.end(), [&](qsizetype a, qsizetype b) {
            return keys[size_t(keyOf[size_t(a)])].compare(keys[size_t(keyOf[size_t(b)])]) < 0;
        });
    }
    QList<TMoviePtr> sorted;
    sorted.reserve(movies.size());
    for (qsizetype i : order)
        sorted.append(std::move(movies[i]));
    movies = std::move(sorted);
}
