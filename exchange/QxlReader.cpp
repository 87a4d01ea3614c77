/*
 * Reads film lists of the older format: the bytes are decoded as Windows-1252, split into lines,
 * and each line's "$&$NN:value" tokens fill one new film, the token number choosing the film field
 * through TokenField. ReadData does all the parsing; ReadFile only opens the file and passes its
 * bytes on. SetToken and SetProduction store one token's value, and ColumnTitles and ColumnText
 * give a grid's headers and cells in the same 1..22 numbering. Films reach the list only after the
 * whole text is parsed, and not at all when text holding more than whitespace yielded no token.
 */
#include "exchange/QxlReader.h"

#include "core/Cp1252.h"
#include "core/FieldTables.h"
#include "core/TMovie.h"
#include "core/TMovieList.h"

#include <QFile>

#include <array>
#include <memory>

namespace {

const QString TokenMark = QStringLiteral("$&$");
const QString DescriptionEnd = QStringLiteral("&$&13");
// Lines of a multi-line description are joined with CR LF whatever line ends the file used.
const QString CrLf = QStringLiteral("\r\n");

// The film field of each token 01..22 (index 0 unused).
constexpr std::array<int, QxlReader::TokenCount + 1> TokenField = {
    -1,
    fieldNummer, fieldTitel, fieldSprache, fieldCodec, fieldLaenge, fieldGroesse,
    fieldAufloesung, fieldDisks, fieldLand, fieldRegie, fieldDarsteller, fieldPicture,
    fieldInhalt, fieldStand, fieldInfo, fieldSchonGesehen, fieldGenre, fieldVerliehenAn,
    fieldBildQualitaet, fieldTonQualitaet, fieldFSK, fieldOriginalTitel};

// Lines end with CR LF, LF or CR.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // At the CR of a CR LF pair the LF is skipped, so "a\r\nb\rc" gives "a", "b", "c" and not
        // an extra empty line.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A last line without a line end is kept; a text ending in a line break adds no empty line
    // after it.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

} // namespace

namespace QxlReader {

const QStringList &ColumnTitles()
{
    static const QStringList titles = {
        QStringLiteral("Nummer"),     QStringLiteral("Titel"),        QStringLiteral("Sprache"),
        QStringLiteral("Codec"),      QStringLiteral("Laenge"),       QStringLiteral("Groesse"),
        QStringLiteral("Aufloesung"), QStringLiteral("Disk"),         QStringLiteral("Produktion"),
        QStringLiteral("Regie"),      QStringLiteral("Darsteller"),   QStringLiteral("Coverpfad"),
        QStringLiteral("Beschreibung"), QStringLiteral("Stand"),      QStringLiteral("Info"),
        QStringLiteral("Gesehen"),    QStringLiteral("Genre"),        QStringLiteral("Verliehen"),
        QStringLiteral("VideoQuali"), QStringLiteral("TonQuali"),     QStringLiteral("FSK"),
        QStringLiteral("Originaltitel")};
    return titles;
}

QString ColumnText(const TMovie &movie, int token)
{
    if (token < 1 || token > TokenCount)
        return QString();
    const int field = TokenField[token];
    // The cover is read from PictureFile rather than through GetField.
    if (field == fieldPicture)
        return movie.PictureFile;
    return movie.GetField(field);
}

void SetProduction(TMovie &movie, const QString &value)
{
    QString land;
    // Reset first, so a value without any number leaves the film with no year.
    movie.Jahr = 0;
    for (const QString &part : value.split(QLatin1Char(','))) {
        bool isNumber = false;
        // Each comma-separated part that parses as a decimal number after trimming sets the year,
        // so the last such part wins.
        const int year = part.trimmed().toInt(&isNumber, 10);
        if (isNumber)
            movie.Jahr = year;
        else if (!part.isEmpty())
            land += QStringLiteral(", ") + part;
    }
    // mid(1) drops the comma of the first ", " and trimmed the space: "Deutschland,USA,1999" gives
    // Jahr 1999 and Land "Deutschland, USA".
    movie.SetLand(land.mid(1).trimmed());
}

void SetToken(TMovie &movie, int token, const QString &value)
{
    if (token < 1 || token > TokenCount)
        return;
    if (token == 9)
        SetProduction(movie, value);
    else
        movie.SetField(TokenField[token], value);
}

TResult ReadData(const QByteArray &data, TMovieList &list, const QString &fileName)
{
    TResult result;
    QString text = Cp1252::decode(data);
    // Text lists hold no NUL characters; a file with them was damaged (or is
    // no list at all, which the token count below tells).
    const bool binary = text.contains(QChar(0));
    if (binary)
        text.remove(QChar(0));
    // One film a line: a file of many short lines would take memory far
    // beyond its size, so such a file is not read.
    if (text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r')) > MaxLines) {
        // Checked before splitting, and nothing is added to the list; CR and LF are counted apart,
        // so each CR LF line counts twice.
        result.Problem = QStringLiteral("Die Datei \"%1\" hat mehr als %2 Zeilen und ist keine Filmliste von "
                                        "Reelstacker 1.x; es wurden keine Filme gelesen.")
                             .arg(fileName)
                             .arg(MaxLines);
        return result;
    }
    const QStringList lines = splitLines(text);

    QList<TMoviePtr> movies;
    int tokens = 0;
    // i is advanced inside the loop, because a description may consume the lines that follow.
    for (qsizetype i = 0; i < lines.size();) {
        auto movie = std::make_shared<TMovie>();
        const QString &line = lines.at(i++);
        // Text before the first mark is ignored; a line without a mark still yields an empty film.
        const qsizetype first = line.indexOf(TokenMark);
        // A view that moves along the line: the rest is never copied.
        QStringView s = first < 0 ? QStringView() : QStringView(line).mid(first);
        while (!s.isEmpty()) {
            const qsizetype colon = s.indexOf(QLatin1Char(':'));
            // The number is up to two characters between the mark and the colon: in "$&$02:Alien"
            // left(5) is "$&$02" and mid(3, 2) is "02". Without a colon, or with nothing before
            // it, the rest of the line is dropped.
            const QStringView number = colon < 0 ? QStringView() : s.left(colon).mid(TokenMark.size(), 2);
            if (number.isEmpty())
                break;
            // The value runs to the next mark after the colon, so it may hold colons but never
            // "$&$".
            const qsizetype next = s.indexOf(TokenMark, colon + 1);
            const QString value = (next < 0 ? s.mid(colon + 1) : s.mid(colon + 1, next - colon - 1)).toString();
            QStringView rest = next < 0 ? QStringView() : s.mid(next);

            bool ok = false;
            const int token = number.toInt(&ok, 10);
            // A token whose number does not parse or lies outside 1..22 is skipped, and the scan
            // goes on at the next mark.
            if (ok && token >= 1 && token <= TokenCount) {
                // Counted over all lines; only used below to tell a film list from some other
                // text.
                ++tokens;
                if (token != 13) {
                    SetToken(*movie, token, value);
                } else if (const qsizetype end = value.indexOf(DescriptionEnd); end >= 0) {
                    // Anything after the end marker up to the next token is dropped.
                    movie->SetInhalt(value.left(end));
                } else {
                    // The description goes on over the following lines up to
                    // the end marker, or to the end of the file, which lists
                    // written by the older version do for their last film;
                    // the rest of the marker's line is not read.
                    QString description = value;
                    // Lines taken into the description are not read as films of their own.
                    while (i < lines.size()) {
                        const QString &more = lines.at(i++);
                        const qsizetype at = more.indexOf(DescriptionEnd);
                        description += CrLf + (at < 0 ? more : more.left(at));
                        if (at >= 0)
                            break;
                    }
                    movie->SetInhalt(description);
                    // No further token of this line is read after a multi-line description.
                    rest = QStringView();
                }
            }
            s = rest;
        }
        movies.append(std::move(movie));
    }

    // An empty or whitespace-only text raises no problem even though it holds no token.
    if (tokens == 0 && !text.trimmed().isEmpty()) {
        result.Problem = QStringLiteral("Die Datei \"%1\" ist keine Filmliste von Reelstacker 1.x; "
                                        "es wurden keine Filme gelesen.")
                             .arg(fileName);
        return result;
    }
    // Films are added only here, so a rejected file leaves the list untouched.
    for (TMoviePtr &movie : movies)
        list.Add(std::move(movie));
    result.Films = int(movies.size());

    // The NUL warning comes with the films, which are already in the list.
    if (binary)
        result.Problem = QStringLiteral("Die Datei \"%1\" ist beschädigt. Sie enthält Zeichen, die in einer "
                                        "Filmliste nicht vorkommen. Die gelesenen Filme werden angezeigt; "
                                        "bitte prüfen Sie sie vor dem Import.")
                             .arg(fileName);
    return result;
}

TResult ReadFile(const QString &fileName, TMovieList &list)
{
    QFile file(fileName);
    // An unopenable file gives Films 0 and an empty Problem, the same as an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ReadData(file.readAll(), list, fileName);
}

} // namespace QxlReader
