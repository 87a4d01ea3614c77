#pragma once
#include <QString>

class TMovie;
class TMovieList;

// How films are lent and returned. A loan is the pair of film fields
// VerliehenAn (the borrower's name) and VerliehenSeit (the date as short
// date text; NoDate for none). Films with the same media label go and come
// back together. Borrower names and labels are compared exactly here.
namespace LoanRules {

// The date text that stands for no date.
QString NoDate();
// Today in the short date format ("dd.MM.yyyy").
QString Today();
// The "seit" cell of a film: its VerliehenSeit, empty for NoDate.
QString ShownDate(const TMovie &movie);

// The film list's filter. With all three texts empty every film passes;
// otherwise a film passes when its number contains number, its label
// contains label, or one of its titles (Titel, OriginalTitel,
// AlternativTitel) contains title - ignoring case; an empty text matches
// nothing.
bool PassesFilter(const TMovie &movie, const QString &number, const QString &label, const QString &title);

// The media a borrower holds: the distinct non-empty labels (case ignored)
// among the films lent to name, plus the films lent to name without label.
int CountLentMedia(const TMovieList &movies, const QString &name);

// Lends film, and every film with its (non-empty) label, to name since date.
void Lend(TMovieList &movies, TMovie &film, const QString &name, const QString &date);
// Takes film back from name when it is lent to name, and every film of its
// (non-empty) label that is lent to name; films lent to others stay.
void Return(TMovieList &movies, TMovie &film, const QString &name);

} // namespace LoanRules
