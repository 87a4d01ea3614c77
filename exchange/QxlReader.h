#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

class TMovie;
class TMovieList;

// Film lists of the older program version ("*.qxl"): 8-bit text, one film a
// line. A line holds tokens "$&$NN:value"; the value runs to the next "$&$"
// or the end of the line. A description (token 13) ends with "&$&13" and
// may run over several lines.
namespace QxlReader {

inline constexpr int TokenCount = 22;
// Lines a list may have; one with more is not read (its Problem says so).
inline constexpr qsizetype MaxLines = 200000;

// Header texts of the list grid, one per token 01..22.
const QStringList &ColumnTitles();
// The grid's text of token number token (1..22) for a film: integer fields
// as decimal numbers, token 09 shows Land, token 12 the cover name.
QString ColumnText(const TMovie &movie, int token);

// Stores one token's value into a film.
void SetToken(TMovie &movie, int token, const QString &value);
// Token 09 "Produktion": countries and year separated by commas.
void SetProduction(TMovie &movie, const QString &value);

struct TResult {
    // Empty when the list read cleanly; otherwise a German sentence for the
    // user (the films that could be read are in the list all the same).
    QString Problem;
    int Films = 0;
};

// Appends one film per line of data (decoded as Windows-1252) to list.
// fileName only names the file in the problem text.
TResult ReadData(const QByteArray &data, TMovieList &list, const QString &fileName = QString());

// Reads a file into list; a file that cannot be opened reads as no films,
// without a problem text.
TResult ReadFile(const QString &fileName, TMovieList &list);

} // namespace QxlReader
