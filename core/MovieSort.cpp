#include "core/MovieSort.h"

#include "core/Cp1252.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <vector>

namespace {

int g_sortField = 0;

// The user's collation, ignoring case. Qt's collator compares the plain "C"
// locale without ICU, where its sort keys would be case-sensitive; those
// cases fold the text themselves.
struct MovieCollation {
    QLocale locale;
    QCollator collator;
    bool plain = false;

    MovieCollation() : collator(QLocale()) { reset(QLocale()); }

    void reset(const QLocale &l)
    {
        locale = l;
        collator = QCollator(l);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        plain = l.language() == QLocale::C;
    }
};

MovieCollation &collation()
{
    static MovieCollation c;
    const QLocale current;
    if (current != c.locale)
        c.reset(current);
    return c;
}

using CharBuffer = QVarLengthArray<char16_t, 256>;

// The characters of a field; Windows-1252 bytes are decoded into buffer.
QStringView charsOf(const TFieldText &text, CharBuffer &buffer)
{
    if (!text.isNarrow())
        return text.wide();
    buffer.resize(text.size());
    Cp1252::decodeInto(text.narrow().data(), text.size(), buffer.data());
    return QStringView(buffer.data(), buffer.size());
}

int compareText(const TFieldText &x, const TFieldText &y)
{
    if (x.isEmpty() || y.isEmpty())
        return int(!x.isEmpty()) - int(!y.isEmpty());
    CharBuffer bufferA, bufferB;
    const QStringView a = charsOf(x, bufferA), b = charsOf(y, bufferB);
    MovieCollation &c = collation();
    if (c.plain)
        return QtPrivate::compareStrings(a, b, Qt::CaseInsensitive);
    return c.collator.compare(a, b);
}

}

TSortKind FieldSortKind(int index)
{
    if (IsIntegerField(index))
        return TSortKind::Integer;
    if (AllFields.contains(index))
        return TSortKind::Text;
    return TSortKind::None;
}

int CurrentSortField()
{
    return g_sortField;
}

void SetCurrentSortField(int index)
{
    g_sortField = index;
}

int CompareMovies(const TMovie *a, const TMovie *b)
{
    const int field = g_sortField;
    switch (FieldSortKind(field)) {
    case TSortKind::Integer: {
        const qint32 x = a->GetIntField(field), y = b->GetIntField(field);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TSortKind::Text:
        return compareText(a->TextField(field), b->TextField(field));
    case TSortKind::None:
        break;
    }
    return 0;
}

void SortMoviesByField(QList<TMoviePtr> &movies, int fieldIndex)
{
    SetCurrentSortField(fieldIndex);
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

    MovieCollation &c = collation();
    std::vector<qsizetype> order(size_t(movies.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    // Empty texts sort first; only the rest need keys.
    auto firstNonEmpty = std::stable_partition(order.begin(), order.end(), [&](qsizetype i) {
        return movies.at(i)->TextField(fieldIndex).isEmpty();
    });
    if (c.plain) {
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
            keys.push_back(c.collator.sortKey(movies.at(*it)->TextField(fieldIndex).toString()));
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
