/*
 * Checks whether catalogue text fits Windows-1252 and builds the German questions that list what
 * would turn into "?" on saving. Check walks the owner properties and the chosen fields of each
 * film and collects, per affected film, the names of failing fields; Question turns that report
 * into a message capped at MaxListed films. For plain text, LinesConcerned finds the numbers of
 * lines holding unsupported characters and TextQuestion words them the same way. Every test rests
 * on holds.
 */
#include "core/AnsiLoss.h"

#include "core/FieldTables.h"
#include "core/TMovieList.h"

#include <QDir>

namespace {

// The characters Windows-1252 puts at 0x80..0x9F besides the five codes it
// leaves undefined (those map to the C1 controls of the same value).
constexpr char16_t kHigh[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                              0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                              0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};

// Accepts all of 0x00..0xFF except 0x80..0x9F, where only the five undefined codes pass, plus the
// characters listed in kHigh; for example U+0080 is rejected, U+0081 accepted.
bool holds(char16_t c)
{
    if (c <= 0xFF)
        return c < 0x80 || c >= 0xA0 || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
    for (char16_t h : kHigh) {
        if (h == c)
            return true;
    }
    return false;
}

// A title as the question shows it: on one line, and not endless.
QString shortTitle(const QString &title)
{
    constexpr int MaxTitle = 36;
    // simplified turns line breaks and runs of whitespace into single spaces; a 40-character title
    // then becomes its first 35 characters plus an ellipsis, 36 in all.
    QString t = title.simplified();
    if (t.size() > MaxTitle)
        t = t.left(MaxTitle - 1) + QChar(0x2026);
    return t;
}

QString opening(const QString &fileName, const QString &verb)
{
    // The verb's first letter is raised for the "Beim %2" phrase, while the closing "Trotzdem"
    // line uses the verb unchanged.
    return QStringLiteral("Einige Texte enthalten Zeichen, die die Datei \"%1\" nicht aufnehmen kann "
                          "(sie kennt nur westeuropäische Schriftzeichen). Beim %2 würden sie als "
                          "\"?\" geschrieben und gingen verloren:\r\n")
        .arg(QDir::toNativeSeparators(fileName), verb.left(1).toUpper() + verb.mid(1));
}

}

namespace AnsiLoss {

bool CanHold(QStringView text)
{
    // Iterates UTF-16 units, so a character outside the BMP shows up as two surrogates, neither of
    // which passes holds.
    for (QChar c : text) {
        if (!holds(c.unicode()))
            return false;
    }
    return true;
}

QList<int> CatalogueFields()
{
    QList<int> fields;
    for (int i = 0; i < FieldCount; ++i)
        fields.append(i);
    fields.append(CoverField);
    return fields;
}

TReport Check(const TMovieList &list, const QList<int> &fields, bool ownerData)
{
    TReport report;
    // Without ownerData the catalogue properties are skipped and OwnerFields stays empty.
    if (ownerData) {
        const TMovieProperties &p = list.Properties;
        const std::pair<const QString *, const char *> owner[] = {
            {&p.OwnerName, "Name"}, {&p.OwnerEmail, "E-Mail"}, {&p.OwnerICQ, "ICQ"},
            {&p.OwnerWebsite, "Website"}, {&p.Description, "Beschreibung"}};
        for (const auto &[value, name] : owner) {
            if (!CanHold(*value))
                report.OwnerFields.append(QString::fromUtf8(name));
        }
    }
    const QStringList &names = FieldNames();
    for (const TMoviePtr &movie : list) {
        TFilmLoss loss;
        // The cover is checked on every film; other fields only on wide films, and indexes outside
        // 0..FieldCount-1 are ignored.
        for (int field : fields) {
            if (field == CoverField) {
                // Only a linked cover's path is text; a stored one's is its extension.
                if (!CanHold(movie->PictureFile))
                    loss.Fields.append(QStringLiteral("Cover"));
            } else if (movie->IsWide() && field >= 0 && field < FieldCount) {
                // A film kept as Windows-1252 bytes has nothing to lose.
                const TFieldText text = movie->TextField(field);
                if (!text.isNarrow() && !CanHold(text.wide()))
                    loss.Fields.append(names.at(field));
            }
        }
        // Films without a failing field are left out, so Films holds only affected films, in list
        // order.
        if (loss.Fields.isEmpty())
            continue;
        loss.Number = movie->Nummer;
        loss.Title = movie->Titel();
        report.Films.append(std::move(loss));
    }
    return report;
}

QString Question(const TReport &report, const QString &fileName, const QString &verb)
{
    QString text = opening(fileName, verb);
    if (!report.OwnerFields.isEmpty())
        text += QStringLiteral("\r\nKatalog-Eigenschaften: %1").arg(report.OwnerFields.join(QStringLiteral(", ")));
    // If, say, MaxListed were 20 and 25 films were affected, 20 lines are written and "und 5
    // weitere Filme" follows.
    const qsizetype listed = qMin<qsizetype>(report.Films.size(), MaxListed);
    for (qsizetype i = 0; i < listed; ++i) {
        const TFilmLoss &film = report.Films.at(i);
        text += QStringLiteral("\r\nFilm %1 \"%2\": %3")
                    .arg(QString::number(film.Number), shortTitle(film.Title), film.Fields.join(QStringLiteral(", ")));
    }
    const qsizetype more = report.Films.size() - listed;
    if (more == 1)
        text += QStringLiteral("\r\n... und 1 weiterer Film");
    else if (more > 1)
        text += QStringLiteral("\r\n... und %1 weitere Filme").arg(more);
    text += QStringLiteral("\r\n\r\nTrotzdem %1?").arg(verb);
    return text;
}

QList<int> LinesConcerned(const QString &text)
{
    QList<int> lines;
    int line = 1;
    bool concerned = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n'))) {
            if (concerned)
                lines.append(line);
            concerned = false;
            ++line;
        } else if (!holds(c)) {
            concerned = true;
        }
    }
    // Covers a last line that has no line break after it.
    if (concerned)
        lines.append(line);
    return lines;
}

QString TextQuestion(const QList<int> &lines, const QString &fileName, const QString &verb)
{
    QStringList numbers;
    const qsizetype listed = qMin<qsizetype>(lines.size(), MaxListed);
    for (qsizetype i = 0; i < listed; ++i)
        numbers.append(QString::number(lines.at(i)));
    // Singular or plural follows the total number of lines, not the number listed.
    QString text = opening(fileName, verb) + QStringLiteral("\r\n%1 %2")
                                                 .arg(lines.size() == 1 ? QStringLiteral("Zeile")
                                                                        : QStringLiteral("Zeilen"),
                                                      numbers.join(QStringLiteral(", ")));
    const qsizetype more = lines.size() - listed;
    if (more > 0)
        text += QStringLiteral(" und %1 weitere").arg(more);
    text += QStringLiteral("\r\n\r\nTrotzdem %1?").arg(verb);
    return text;
}

}
