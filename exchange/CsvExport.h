#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class TExportNaming;
class TMovie;
class TMovieList;

// The CSV export: one line per film with the chosen fields, never quoted.
// The file is 8-bit text (Windows-1252), lines end with CR LF.
class CsvExport
{
public:
    // Field names in output order (names of FieldNames(); unknown names give
    // empty values).
    QStringList Columns;
    QString Delimiter;   // one character or empty
    QString Replacement; // what a delimiter inside a value becomes
    bool ColumnTitles = false;
    // Adds the column "Coverbild" and puts each film's cover beside the file.
    bool Covers = false;

    // A value as it goes into a line: delimiter -> replacement, a line break
    // (CR LF, or a lone CR or LF) -> one blank, double quote -> single quote.
    QString Value(const QString &text) const;
    QString HeaderLine() const;
    // One film's line without the line end; writes the cover file on the way
    // when Covers is on. Throws Exception when a stored cover cannot be
    // written; a linked cover that cannot be copied is passed over.
    QString MovieLine(const TMovie &movie, TExportNaming &naming) const;

    // Writes the whole file. The target is replaced only once the new file is
    // complete. Throws Exception with a message for the user on failure.
    void Write(const QString &fileName, const TMovieList &movies, TExportNaming &naming) const;
};
