#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class TMovie;

// The rules of the online film database window that need no browser: the
// site list, the addresses it opens, and how a selected text becomes a
// film's field value.

// What taking a value does to a field.
enum class TFilmDBFieldKind {
    None,    // not taken (numbers, sizes, loan data, ...)
    Text,    // replaced by the text, also by an empty one
    Integer, // replaced when the text is an integer, else left alone
    List     // the text is added to the list or replaces it, as the user says
};

// The kind of a field given by its index in FieldNames().
TFilmDBFieldKind FilmDBFieldKind(int fieldIndex);
// The name a list field is asked about ("Sprache" for "Sprachen", ...);
// empty for every other field.
QString FilmDBListName(int fieldIndex);

// The field a name of the field box stands for: its position in
// FieldNames(), ignoring case; -1 when it names no field.
int FilmDBFieldIndex(const QString &name);

// A selected text made ready for a field: "<br>" and a "/n" marker removed
// (any case), then blanks and control characters cut off at both ends. Line
// breaks inside the text stay. A "/n" that runs on into a letter or digit is
// part of the text ("Drama/Noir", "http://example.com/news") and stays.
QString CleanFilmDBSelection(const QString &text);

// The strict integer reading of a value: optional sign and decimal digits,
// within 32 bits. Surrounding white space is allowed.
bool FilmDBTextToInt(const QString &text, int &value);

// Writes value into the field named fieldName of movie by the field's kind.
// A list field that already has a value calls askAppend(listName, old, new)
// for its new content. Returns false when nothing was written.
using TAskAppendValue = std::function<QString(const QString &name, const QString &oldValue,
                                              const QString &newValue)>;
bool TakeFilmDBValue(TMovie &movie, const QString &fieldName, const QString &value,
                     const TAskAppendValue &askAppend);

// Site list lines are "name=address". The name is the text before the first
// "="; a line without "=" is all name and has no address.
QString FilmDBSiteName(const QString &line);
QString FilmDBSiteAddress(const QString &line);
// The address of the first line with that name (case ignored); empty when
// there is none.
QString FilmDBAddressOf(const QStringList &sites, const QString &name);
// The seven sites the list starts with when the settings hold none.
const QStringList &FilmDBPresetSites();
// An empty site list becomes the preset sites; a list with entries stays.
// Runs when the settings are loaded, so the options page has the sites
// from the first start on, and again when the film database window is made.
void AddFilmDBPresetSites(QStringList &sites);

// A site address may search for the film: every "%s" in it stands for the
// film's title, form-encoded in UTF-8 (a blank becomes "+", "&", "=" and
// every byte outside letters, digits and "-._~" become "%XX").
QString FilmDBFormEncode(const QString &text);
QString FilmDBSiteUrl(const QString &address, const QString &title);

// The address the browser may open for a typed or listed text: http and https
// only (a bare host gets "http://"). An invalid URL for anything else.
QUrl FilmDBLoadableUrl(const QString &text);
bool IsFilmDBLoadableScheme(const QUrl &url);
// The status text for an address that is not opened.
QString FilmDBRefusedText(const QString &address);
