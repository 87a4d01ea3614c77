#include "exchange/HtmlTemplateFile.h"

#include "core/Cp1252.h"
#include "core/Exception.h"
#include "core/TextFileEncoding.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QString BlockStart = QStringLiteral("$$COLOR_ANFANG");
const QString BlockEnd = QStringLiteral("$$COLOR_ENDE");
const QString CrLf = QStringLiteral("\r\n");

struct NamedColor {
    const char *name;
    QRgb rgb;
};
// The basic colours whose names mean the same colour in HTML. Only these are
// written as names; the longer list is also understood when read.
const NamedColor BasicColors[] = {
    {"Black", 0x000000}, {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},  {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},   {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF},
};
const NamedColor MoreColors[] = {
    {"MoneyGreen", 0xC0DCC0}, {"SkyBlue", 0xA6CAF0}, {"Cream", 0xFFFBF0},
    {"MedGray", 0xA4A0A0},    {"LtGray", 0xC0C0C0},  {"DkGray", 0x808080},
};

// A text that is not empty ends with a line break.
QString withFinalBreak(const QString &text)
{
    return text.isEmpty() || text.endsWith(CrLf) ? text : text + CrLf;
}

bool isBlank(const QString &line)
{
    for (QChar c : line) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    }
    return true;
}

int rowOf(const QList<THtmlColorRow> &table, const QString &name)
{
    for (int i = 0; i < table.size(); ++i) {
        if (table.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Sets the row named by "name=value"; a line without "=" or with an unknown
// name changes nothing. Answers whether the line named a row.
bool takeColorLine(const QString &line, QList<THtmlColorRow> &table)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    const int row = rowOf(table, line.left(eq));
    if (row < 0)
        return false;
    table[row].Value = line.mid(eq + 1);
    return true;
}

// End of the line that holds pos (before its line break) and start of the next line.
void lineBounds(const QString &text, qsizetype pos, qsizetype &end, qsizetype &next)
{
    end = pos;
    while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
        ++end;
    next = end;
    if (next < text.size() && text.at(next) == QLatin1Char('\r'))
        ++next;
    if (next < text.size() && text.at(next) == QLatin1Char('\n'))
        ++next;
}

} // namespace

namespace HtmlTemplateFile {

QList<THtmlColorRow> DefaultRows()
{
    QList<THtmlColorRow> rows;
    for (int i = 1; i <= 9; ++i)
        rows.append({QStringLiteral("$$COLOR%1").arg(i), QStringLiteral("#FFFFFF")});
    return rows;
}

QStringList SplitLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString EditorText(const QString &templateText)
{
    return templateText.endsWith(CrLf) ? templateText.chopped(CrLf.size()) : templateText;
}

QString TemplateText(const QString &editorText)
{
    // The inverse of EditorText: the break it took off comes back, also
    // when the text ends with an empty line, which would be lost each time
    // the template passed through the editor. An open template never is a
    // single empty line (blank lines at its start are dropped), so an empty
    // editor is an empty template.
    return editorText.isEmpty() ? QString() : NormalizeLineEnds(editorText) + CrLf;
}

QString NormalizeLineEnds(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QString result = text;
    return result.replace(breaks, CrLf);
}

QString Parse(const QString &fileText, QList<THtmlColorRow> &table)
{
    QString text = fileText;
    const qsizetype start = text.indexOf(BlockStart);
    if (start >= 0) {
        const qsizetype end = text.indexOf(BlockEnd, start + BlockStart.size());
        if (end >= 0) {
            const qsizetype stop = end + BlockEnd.size();
            QStringList lines = SplitLines(text.mid(start, stop - start));
            // The first line holds the start marker, the last the end marker.
            for (int i = 1; i + 1 < lines.size(); ++i)
                takeColorLine(lines.at(i), table);
            text.remove(start, stop - start);
        } else {
            // No end marker: the block is the marker's line and the colour
            // lines right after it. Guessing more would swallow the template.
            qsizetype lineEnd = 0, next = 0;
            lineBounds(text, start, lineEnd, next);
            qsizetype stop = lineEnd;
            while (next < text.size()) {
                qsizetype e = 0, n = 0;
                lineBounds(text, next, e, n);
                if (!takeColorLine(text.mid(next, e - next), table))
                    break;
                stop = e;
                next = n;
            }
            text.remove(start, stop - start);
        }
    }
    // Only the blank lines at the start go; every line of the rest, the
    // last one too, ends with its line break (a film block at the end of
    // the text must keep its break, or its copies run into each other).
    text = withFinalBreak(NormalizeLineEnds(text));
    qsizetype from = 0;
    for (;;) {
        const qsizetype eol = text.indexOf(CrLf, from);
        const QString line = text.mid(from, eol < 0 ? -1 : eol - from);
        if (!isBlank(line))
            break;
        if (eol < 0) {
            from = text.size();
            break;
        }
        from = eol + CrLf.size();
    }
    return text.mid(from);
}

QString Build(const QList<THtmlColorRow> &table, const QString &text)
{
    QString out = BlockStart + CrLf;
    for (const THtmlColorRow &row : table)
        out += row.Name + QLatin1Char('=') + row.Value + CrLf;
    out += BlockEnd + CrLf;
    // The text follows line by line, so that reading the file gives the
    // same text again.
    out += withFinalBreak(NormalizeLineEnds(text));
    return out;
}

QString Load(const QString &fileName, QList<THtmlColorRow> &table)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Die Datei \"%1\" kann nicht geladen werden: %2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return Parse(TextFileEncoding::Decode(file.readAll()), table);
}

TextFileEncoding::Encoding DeclaredEncoding(const QString &text)
{
    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*?\\bcharset\\s*=\\s*[\"']?\\s*([^\\s\"';>/]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString charset = meta.match(text).captured(1).toLower();
    if (charset == u"utf-8" || charset == u"utf8" || charset == u"unicode-1-1-utf-8")
        return TextFileEncoding::Encoding::Utf8;
    return TextFileEncoding::Encoding::Cp1252;
}

QByteArray Encode(const QString &text, TextFileEncoding::Encoding encoding)
{
    return encoding == TextFileEncoding::Encoding::Utf8 ? text.toUtf8() : Cp1252::encode(text);
}

void Save(const QString &fileName, const QList<THtmlColorRow> &table, const QString &text)
{
    const QByteArray bytes = Encode(Build(table, text), DeclaredEncoding(text));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

QString ColorToHtml(const QColor &color)
{
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    for (const NamedColor &c : BasicColors) {
        if (c.rgb == rgb)
            return QLatin1String(c.name);
    }
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

bool HtmlToColor(const QString &value, QColor &color)
{
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (value.contains(QLatin1Char('#'))) {
        if (!hex.match(value).hasMatch())
            return false;
        color = QColor::fromRgb(QRgb(value.mid(1).toUInt(nullptr, 16)));
        return true;
    }
    auto find = [&](const auto &names) {
        for (const NamedColor &c : names) {
            if (value.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
                color = QColor::fromRgb(c.rgb);
                return true;
            }
        }
        return false;
    };
    if (find(BasicColors) || find(MoreColors))
        return true;
    return false;
}

}
