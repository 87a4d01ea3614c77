#pragma once
class QCollator;
class TMovie;

// Compares two films on one field, the order TMovieList::SortByField sorts
// by: numbers as signed integers, text ignoring case by the user's locale
// collation, an empty text before any other; a field that does not sort
// makes all films equal. The field travels with the comparer, so sorts of
// different fields (on different threads, say) never meet.
class TMovieComparer
{
public:
    explicit TMovieComparer(int fieldIndex) : m_field(fieldIndex) {}

    int Field() const { return m_field; }
    // Negative, 0 or positive.
    int operator()(const TMovie *a, const TMovie *b) const;

    // The collation of text fields: nullptr in the plain "C" locale, whose
    // order is a comparison of the case-folded characters. The collator
    // follows the default locale; only the GUI thread changes that.
    static const QCollator *TextCollator();

private:
    int m_field;
};
