/*
 * Sorts films ascending by one field, reading each film's key once: integer fields by value with a
 * stable sort, text fields through collator sort keys, and other indexes are left as they are.
 */
#include "core/MovieSort.h"

#include "core/TTextCollation.h"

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
        // A list already in order is left untouched, which spares the key copy and the moves.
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
        // The pointers were moved into keyed, so every slot is refilled from it.
        for (qsizetype i = 0; i < movies.size(); ++i)
            movies[i] = std::move(keyed[size_t(i)].second);
        return;
    }

    // Films with empty text come first in their current order; the rest sort case-insensitively by
    // precomputed key.
    const QCollator &collator = TTextCollation::Collator(Qt::CaseInsensitive);
    MovieSortSteps::SortByKeys(
        movies, [&](qsizetype i) { return movies.at(i)->TextField(fieldIndex).isEmpty(); },
        [&](qsizetype i) { return collator.sortKey(movies.at(i)->TextField(fieldIndex).toString()); });
}
