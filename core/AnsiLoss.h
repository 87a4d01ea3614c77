#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class TMovieList;

// Text that the program's 8-bit files (Windows-1252) cannot hold: Polish,
// Cyrillic or Japanese letters in a title are written as "?" and are gone
// for good. Saving and exporting look for such text first and ask the user,
// naming the films and fields it concerns.
namespace AnsiLoss {

// Whether every character of text has a Windows-1252 code.
bool CanHold(QStringView text);

// One film whose text would be lost: its number, its title and the names of
// the fields concerned, in field order.
struct TFilmLoss {
    qint32 Number = 0;
    QString Title;
    QStringList Fields;
};

struct TReport {
    // Owner data of the catalogue ("Name", "E-Mail", ...).
    QStringList OwnerFields;
    QList<TFilmLoss> Films;
    bool IsEmpty() const { return OwnerFields.isEmpty() && Films.isEmpty(); }
};

// The name under which a linked cover's path is listed.
inline constexpr int CoverField = -1;

// Looks through the films of list: fields holds the indices of the fields
// that are written (0..50, and CoverField for the cover's file name); with
// ownerData also the catalogue's owner data.
TReport Check(const TMovieList &list, const QList<int> &fields, bool ownerData);
// Every field a catalogue file holds, the cover's file name included.
QList<int> CatalogueFields();

// The German question for the user: which films and fields, the file, and
// whether to go on (verb: "speichern", "exportieren"). At most MaxListed
// films are named; the rest are counted.
inline constexpr int MaxListed = 10;
QString Question(const TReport &report, const QString &fileName, const QString &verb);

// The same for a text file (a template, a script): the numbers (from 1) of
// the lines that hold such characters, and the question naming them.
QList<int> LinesConcerned(const QString &text);
QString TextQuestion(const QList<int> &lines, const QString &fileName, const QString &verb);

}
