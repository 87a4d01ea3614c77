#include "exchange/CsvReader.h"

#include "core/Cp1252.h"
#include "core/TextFileEncoding.h"
#include "core/Exception.h"

#include <QFile>
#include <QStringDecoder>

namespace {

const QChar Quote = QLatin1Char('"');
const QString LineBreak = QStringLiteral("\r\n");

bool isBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

int countAll(const QString &line, QChar c) { return int(line.count(c)); }

// Runs of c of odd length; "a;;b" (an empty cell) counts nothing.
int countOddRuns(const QString &line, QChar c)
{
    int runs = 0;
    for (qsizetype i = 0; i < line.size();) {
        if (line.at(i) != c) {
            ++i;
            continue;
        }
        qsizetype k = 0;
        while (i < line.size() && line.at(i) == c) {
            ++i;
            ++k;
        }
        if (k % 2 == 1)
            ++runs;
    }
    return runs;
}

QChar equalInBothLines(const QString &line1, const QString &line2, int (*count)(const QString &, QChar))
{
    QChar best;
    int bestCount = 0;
    for (QChar c : CsvReader::DelimiterCandidates()) {
        const int a = count(line1, c);
        if (a >= 1 && a == count(line2, c) && a > bestCount) {
            best = c;
            bestCount = a;
        }
    }
    return best;
}

// The first two lines of a text, split at CR LF, CR or LF.
void firstTwoLines(const QString &text, QString &line1, QString &line2)
{
    qsizetype i = 0;
    QString *target[2] = {&line1, &line2};
    for (QString *line : target) {
        const qsizetype start = i;
        while (i < text.size() && !isBreak(text.at(i)))
            ++i;
        *line = text.mid(start, i - start);
        if (i < text.size() && text.at(i) == QLatin1Char('\r'))
            ++i;
        if (i < text.size() && text.at(i) == QLatin1Char('\n'))
            ++i;
    }
}

class Parser
{
public:
    Parser(const QString &text, QChar delimiter) : t(text), n(text.size()), delim(delimiter) {}

    // Stops when the cells would take far more memory than the file (each
    // empty cell of ";;;;" costs more than its one byte); answers false then.
    bool run(TCsvTable &table)
    {
        qint64 cells = 0;
        while (pos < n) {
            table.Rows.append(record());
            cells += table.Rows.last().size();
            if (cells > CsvReader::MaxCells)
                return false;
        }
        return true;
    }

    int badLine = 0;  // first physical line with a quote that is never closed
    int badCount = 0; // number of such cells

private:
    bool lineEnd(qsizetype i) const { return i >= n || isBreak(t.at(i)); }
    bool isDelim(qsizetype i) const { return !delim.isNull() && i < n && t.at(i) == delim; }

    qsizetype skipBreak(qsizetype i) const
    {
        if (i < n && t.at(i) == QLatin1Char('\r'))
            ++i;
        if (i < n && t.at(i) == QLatin1Char('\n'))
            ++i;
        return i;
    }

    QStringList record()
    {
        QStringList cells;
        for (;;) {
            QString cell = (pos < n && t.at(pos) == Quote) ? quoted() : unquoted();
            cell.replace(QChar(11), LineBreak);
            cells.append(cell);
            if (isDelim(pos)) {
                ++pos;
                continue;
            }
            pos = skipBreak(pos);
            ++line;
            return cells;
        }
    }

    // From pos to the next delimiter or line end; the last cell of a line
    // loses a stray trailing quote.
    QString unquoted()
    {
        const qsizetype start = pos;
        while (!lineEnd(pos) && !isDelim(pos))
            ++pos;
        QString cell = t.mid(start, pos - start);
        if (lineEnd(pos) && cell.endsWith(Quote))
            cell.chop(1);
        return cell;
    }

    QString quoted()
    {
        const qsizetype open = pos;
        const qsizetype close = closingQuote(open + 1);
        if (close < n) {
            const qsizetype after = close + 1;
            const bool proper = lineEnd(after) || isDelim(after);
            // Closed on its own line, the cell is taken even when text
            // follows the quote; across lines only a proper close counts,
            // so that one stray quote cannot swallow the lines after it.
            if (proper || !breakBetween(open + 1, close)) {
                int breaks = 0;
                QString cell = quotedText(open + 1, close, breaks);
                pos = after;
                line += breaks;
                if (!proper)
                    cell += unquoted();
                return cell;
            }
        }
        // Never closed: the cell ends with its line.
        QString cell;
        qsizetype i = open + 1;
        while (!lineEnd(i)) {
            if (t.at(i) == Quote && i + 1 < n && t.at(i + 1) == Quote)
                ++i;
            cell.append(t.at(i));
            ++i;
        }
        pos = i;
        if (badCount++ == 0)
            badLine = line;
        return cell;
    }

    // The first quote at or after from; n when there is none. Many cells
    // whose quote is never closed would each search the rest of the text
    // again: the last search is remembered, so the text is searched once.
    qsizetype firstQuote(qsizetype from)
    {
        if (from >= m_searchFrom && from <= m_foundAt)
            return m_foundAt;
        qsizetype q = t.indexOf(Quote, from);
        if (q < 0)
            q = n;
        m_searchFrom = from;
        m_foundAt = q;
        return q;
    }

    // The quote that closes a cell whose text starts at from: the first one
    // not doubled; n when there is none.
    qsizetype closingQuote(qsizetype from)
    {
        qsizetype q = firstQuote(from);
        if (q == m_walkStart)
            return m_walkEnd;
        const qsizetype start = q;
        while (q + 1 < n && t.at(q + 1) == Quote)
            q = firstQuote(q + 2);
        m_walkStart = start;
        m_walkEnd = q;
        return q;
    }

    bool breakBetween(qsizetype from, qsizetype to) const
    {
        for (qsizetype i = from; i < to; ++i) {
            if (isBreak(t.at(i)))
                return true;
        }
        return false;
    }

    // The cell text between the quotes: doubled quotes as one, line breaks
    // as CR LF.
    QString quotedText(qsizetype from, qsizetype to, int &breaks) const
    {
        QString cell;
        qsizetype i = from;
        while (i < to) {
            const QChar c = t.at(i);
            if (c == Quote) {
                cell.append(Quote);
                i += 2;
            } else if (isBreak(c)) {
                cell.append(LineBreak);
                i = skipBreak(i);
                ++breaks;
            } else {
                cell.append(c);
                ++i;
            }
        }
        return cell;
    }

    const QString &t;
    const qsizetype n;
    const QChar delim;
    qsizetype pos = 0;
    int line = 1;
    qsizetype m_searchFrom = 1;
    qsizetype m_foundAt = 0;
    qsizetype m_walkStart = -1;
    qsizetype m_walkEnd = -1;
};

} // namespace

namespace CsvReader {

const QString &DelimiterCandidates()
{
    static const QString candidates = QStringLiteral(",;#\t|@*-+&");
    return candidates;
}

QString DecodeText(const QByteArray &bytes)
{
    struct Bom {
        QByteArray mark;
        QStringConverter::Encoding encoding;
    };
    static const Bom boms[] = {
        {QByteArray("\xFF\xFE"), QStringConverter::Utf16LE},
        {QByteArray("\xFE\xFF"), QStringConverter::Utf16BE},
    };
    for (const Bom &bom : boms) {
        if (!bytes.startsWith(bom.mark))
            continue;
        const QByteArray body = bytes.mid(bom.mark.size());
        QStringDecoder decoder(bom.encoding, QStringConverter::Flag::Stateless);
        QString text = decoder.decode(body);
        // A mark in front of bytes that do not fit it: read them as ANSI
        // text rather than lose characters to replacement marks.
        if (!decoder.hasError())
            return text;
        return Cp1252::decode(body);
    }
    return TextFileEncoding::Decode(bytes);
}

QChar DetectDelimiter(const QString &line1, const QString &line2)
{
    QChar c = equalInBothLines(line1, line2, countOddRuns);
    if (c.isNull())
        c = equalInBothLines(line1, line2, countAll);
    if (!c.isNull())
        return c;
    int bestCount = 0;
    for (QChar candidate : DelimiterCandidates()) {
        const int k = qMax(countAll(line1, candidate), countAll(line2, candidate));
        if (k > bestCount) {
            bestCount = k;
            c = candidate;
        }
    }
    return c;
}

TCsvTable Parse(const QString &text, const QString &fileName)
{
    TCsvTable table;
    if (text.contains(QChar(0))) {
        table.NotText = true;
        table.Problem = QStringLiteral("Die Datei \"%1\" ist keine Textdatei und kann nicht als CSV-Datei "
                                       "gelesen werden.")
                            .arg(fileName);
        return table;
    }
    QString line1, line2;
    firstTwoLines(text, line1, line2);
    table.Delimiter = DetectDelimiter(line1, line2);

    Parser parser(text, table.Delimiter);
    if (!parser.run(table)) {
        table.Rows.clear();
        table.Problem = QStringLiteral("Die Datei \"%1\" hat mehr als %2 Zellen und wird nicht gelesen; "
                                       "bitte teilen Sie sie in kleinere Dateien auf.")
                            .arg(fileName)
                            .arg(MaxCells);
        return table;
    }
    for (const QStringList &row : std::as_const(table.Rows))
        table.ColumnCount = qMax(table.ColumnCount, int(row.size()));

    if (parser.badCount > 0) {
        table.Problem = QStringLiteral("Die CSV-Datei \"%1\" ist fehlerhaft: In Zeile %2 wird ein "
                                       "Anführungszeichen nicht geschlossen (%3 Zelle(n) betroffen). "
                                       "Solche Zellen reichen bis zum Ende ihrer Zeile. Bitte prüfen Sie "
                                       "die Daten vor dem Import.")
                            .arg(fileName)
                            .arg(parser.badLine)
                            .arg(parser.badCount);
    }
    return table;
}

TCsvTable ParseData(const QByteArray &bytes, const QString &fileName)
{
    return Parse(DecodeText(bytes), fileName);
}

TCsvTable ReadFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file ") + fileName);
    return ParseData(file.readAll(), fileName);
}

} // namespace CsvReader
