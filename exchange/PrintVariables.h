#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

class TMovieList;
class TfrTextStore;
class TfrValue;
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

// The value of a report variable for record recNo of movies. Leaves value
// untouched for names that are not film data, so that the report engine
// resolves them (page numbers, date); also for a record number outside the
// list, and for every name while the list is empty.
void GetValue(const TMovieList &movies, int recNo, const QString &name, QVariant &value);

// The same values through a key found once per preparation: the key of a
// name GetBoundValue answers, -1 for a name that is no field of the current
// record ("_Titel" and the engine's own names stay with GetValue).
int ValueKey(const QString &name);
// The value of key for record recNo, as GetValue gives it for the key's
// name; value left empty where GetValue leaves it untouched. With texts,
// the value's text is built in that store (the prepared pages' own) instead
// of on the heap, and is valid as long as the store.
void GetBoundValue(const TMovieList &movies, int recNo, int key, TfrValue &value, TfrTextStore *texts = nullptr);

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
