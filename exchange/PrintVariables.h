#pragma once
#include "report/TfrValue.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class TMovieList;
class TfrView;

// What report templates read from the films being printed.
//
// A template names film data by the display names of the fields ("Titel",
// "Inhalt", "Cover vorhanden", ...), exactly and case-sensitive, plus
// "DiskNr" and "DisksGesamt" of the per-disk records; a field name with an
// underscore in it reads the first record ("[_Titel]" in a page header). A
// picture object whose first memo line is "[Cover]" shows the current
// record's cover, "[_Cover]" the first record's.
namespace PrintVariables {

// The record list of a print run, built from the catalogue for an include
// mode (0 all, 1 the current film, 2 the current film's medium, 3 lent films)
// and a sort choice (0 number, 1 title, 2 original title, 3 medium label).
// The current film of mode 1 with more than one disk becomes one copy per
// disk, numbered 1..n, in disk order whatever the sort choice. The catalogue
// keeps its own order.
void BuildPrintList(const TMovieList &catalog, int includeMode, int sortIndex, TMovieList &out);

// The field a sort choice sorts by.
int SortField(int sortIndex);

// The key of a report variable, found once per preparation: a field name,
// "DiskNr", "DisksGesamt", or a field name with one underscore put in
// ("_Titel", "Tit_el": the first record's field); -1 for any other name,
// which the report engine resolves itself (page numbers, date).
int ValueKey(const QString &name);
// The value of key for record recNo of movies: a field's text as GetField
// gives it, the per-disk numbers as numbers. Empty (not film data) for a
// key of -1, for every key while the list is empty, and for a key of the
// current record when recNo lies outside the list.
TfrValue Value(const TMovieList &movies, int recNo, int key);
// Value by name, as a QVariant (a string, or an int for the per-disk
// numbers); value is left untouched where Value is empty.
void GetValue(const TMovieList &movies, int recNo, const QString &name, QVariant &value);

// Fills a picture object marked "[Cover]" or "[_Cover]" with the cover of
// its film; any other object is left alone. Throws TfrError for a marker on
// an object that is no picture, a cover of an unknown picture type, and a
// linked cover file that is missing, unreadable or on an unreachable
// Windows drive or share. A relative linked cover is read against
// catalogueFolder, or against the current folder when that is empty; see
// ResolveLinkedPath.
void EnterRect(const TMovieList &movies, int recNo, const QStringList &memo, TfrView *view,
               const QString &catalogueFolder = QString());

} // namespace PrintVariables
