#pragma once
#include "core/TMovie.h"

#include <QCollatorSortKey>
#include <QList>

#include <algorithm>
#include <vector>

// Sorts films ascending by a field as TMovieList::SortByField says, with
// each film's key made once (for text, a sort key of TTextCollation's
// collator), which is what makes sorting a large catalogue by title fast.
void SortMoviesByField(QList<TMoviePtr> &movies, int fieldIndex);

namespace MovieSortSteps {

inline bool keyLess(const QCollatorSortKey &a, const QCollatorSortKey &b)
{
    return a.compare(b) < 0;
}

// The steps of a text sort: the films whose text isEmpty(i) first, in their
// order, then the others by keyOf(i) (a QCollatorSortKey), stably; each key
// made once. Open so that the sort benchmark runs the very same steps over
// texts held elsewhere.
template <class IsEmpty, class KeyOf>
void SortByKeys(QList<TMoviePtr> &movies, IsEmpty &&isEmpty, KeyOf &&keyOf)
{
    std::vector<qsizetype> order(size_t(movies.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    auto firstNonEmpty = std::stable_partition(order.begin(), order.end(), isEmpty);
    std::vector<decltype(keyOf(qsizetype(0)))> keys;
    std::vector<qsizetype> keyAt(size_t(movies.size()), -1);
    keys.reserve(size_t(order.end() - firstNonEmpty));
    for (auto it = firstNonEmpty; it != order.end(); ++it) {
        keyAt[size_t(*it)] = qsizetype(keys.size());
        keys.push_back(keyOf(*it));
    }
    std::stable_sort(firstNonEmpty, order.end(), [&](qsizetype a, qsizetype b) {
        return keyLess(keys[size_t(keyAt[size_t(a)])], keys[size_t(keyAt[size_t(b)])]);
    });
    QList<TMoviePtr> sorted;
    sorted.reserve(movies.size());
    for (qsizetype i : order)
        sorted.append(std::move(movies[i]));
    movies = std::move(sorted);
}

} // namespace MovieSortSteps
