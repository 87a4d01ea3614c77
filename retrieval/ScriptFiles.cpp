#include "retrieval/ScriptFiles.h"

#include "core/Cp1252.h"
#include "retrieval/TScriptInfo.h"

#include <QFileInfo>
#include <QIODevice>

namespace {
const QString CrLf = QStringLiteral("\r\n");

// Lines as the platform's string lists cut them: at CR LF, lone CR or lone
// LF; a final line break adds no empty line.
QStringList textLines(const QString &text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// The comment end "*)" cannot stand in a header value: the first one ends
// the header, and the rest of the header would become script code. In a
// header that needs it, every "*" that is followed by backslashes and ")"
// gets one more backslash, so "*)" is written "*\)" and "*\)" is written
// "*\\)"; the marker line tells the reader to take one off again. Headers
// without "*)" in any value are written and read exactly as ever.
const QString MaskedKey = QStringLiteral("Maskiert");
const QString MaskedValue = QStringLiteral("1");

// Calls add(after, end) for each "*" of value followed by backslashes (or
// none) and ")": after is the position just behind the "*", end that of
// the ")".
template<typename Add>
void forEachStarParen(const QString &value, Add add)
{
    for (qsizetype i = value.indexOf(u'*'); i >= 0; i = value.indexOf(u'*', i + 1)) {
        qsizetype end = i + 1;
        while (end < value.size() && value[end] == u'\\')
            ++end;
        if (end < value.size() && value[end] == u')')
            add(i + 1, end);
    }
}

QString maskHeaderValue(const QString &value)
{
    QString out;
    qsizetype copied = 0;
    forEachStarParen(value, [&](qsizetype after, qsizetype) {
        out += QStringView(value).mid(copied, after - copied);
        out += u'\\';
        copied = after;
    });
    if (copied == 0)
        return value;
    out += QStringView(value).mid(copied);
    return out;
}

bool needsMasking(const TScriptInfo &info)
{
    for (const QString *v : {&info.Autor, &info.Titel, &info.Beschreibung, &info.Website, &info.Version,
                             &info.Erfordert, &info.Kommentar})
        if (v->contains(QStringLiteral("*)")))
            return true;
    return false;
}
}

QString UnmaskHeaderValue(const QString &value)
{
    QString out;
    qsizetype copied = 0;
    forEachStarParen(value, [&](qsizetype after, qsizetype end) {
        if (end == after) // a bare "*)" was not written by the masking
            return;
        out += QStringView(value).mid(copied, after - copied);
        copied = after + 1;
    });
    if (copied == 0)
        return value;
    out += QStringView(value).mid(copied);
    return out;
}

bool HeaderValuesMasked(const QStringList &section)
{
    return HeaderValue(section, MaskedKey) == MaskedValue;
}

QString ScriptHeaderText(const TScriptInfo &info)
{
    const bool masked = needsMasking(info);
    const auto value = [masked](const QString &v) { return masked ? maskHeaderValue(v) : v; };
    QStringList lines = {
        u'(' + QString(51, u'*'),
        QString(),
        QStringLiteral("Reelstacker Import Script"),
        QStringLiteral("www.vividreelstacker.de/reelstacker2"),
        QString(),
        QStringLiteral("[Infos]"),
        QStringLiteral("Autor=") + value(info.Autor),
        QStringLiteral("Titel=") + value(info.Titel),
        QStringLiteral("Beschreibung=") + value(info.Beschreibung),
        QStringLiteral("Website=") + value(info.Website),
        QStringLiteral("Version=") + value(info.Version),
        QStringLiteral("Erfordert=") + value(info.Erfordert),
        QStringLiteral("Kommentar=") + value(info.Kommentar),
        QString(),
        QString(51, u'*') + u')',
        QString(),
    };
    if (masked)
        lines.insert(13, MaskedKey + u'=' + MaskedValue);
    return lines.join(CrLf) + CrLf;
}

void WriteScriptHeader(const TScriptInfo &info, QIODevice &stream)
{
    stream.write(Cp1252::encode(ScriptHeaderText(info)));
}

void ReadHeaderSection(QStringList &list, const QString &section, const QString &text)
{
    list.clear();
    const qsizetype at = text.indexOf(u'[' + section + u']');
    if (at < 0)
        return;
    list = textLines(text.mid(at));
    if (!list.isEmpty())
        list.removeFirst();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (!list[i].contains(u'=')) {
            list.erase(list.begin() + i, list.end());
            break;
        }
}

QString HeaderValue(const QStringList &list, const QString &key)
{
    for (const QString &line : list) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

QString ScriptBody(const QString &fileText)
{
    if (!fileText.startsWith(QStringLiteral("(*")))
        return fileText;
    const qsizetype end = fileText.indexOf(QStringLiteral("*)"));
    if (end < 0)
        return fileText;
    qsizetype from = end + 2;
    while (fileText.mid(from, 2) == CrLf)
        from += 2;
    return fileText.mid(from);
}

QStringList ChainSteps(const QString &body)
{
    QStringList steps = body.split(CrLf);
    // The part after the last CR LF (all of a body without one).
    const QString last = steps.takeLast();
    if (last.size() > 10)
        steps.append(last);
    return steps;
}

QString MakeChainLine(const QString &scriptPath, const QSet<int> &allowedFields)
{
    QString digits(ChainFieldCount, u'0');
    for (int i = 0; i < ChainFieldCount; ++i)
        if (allowedFields.contains(i))
            digits[i] = u'1';
    return scriptPath + u'@' + digits;
}

QString ChainScriptFile(const QString &line)
{
    const qsizetype at = line.indexOf(u'@');
    return at < 0 ? line : line.left(at);
}

QSet<int> ChainAllowedFields(const QString &line, const QSet<int> &allFields)
{
    QSet<int> allowed = allFields;
    const qsizetype at = line.indexOf(u'@');
    if (at < 0)
        return allowed;
    const QString digits = line.mid(at + 1);
    for (int i = 0; i < digits.size() && i < ChainFieldCount; ++i)
        if (digits[i] == u'0')
            allowed.remove(i);
    return allowed;
}

ScriptDocumentKind DocumentKindOf(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot).toLower();
    if (ext == QLatin1String(".qxs"))
        return ScriptDocumentKind::Script;
    if (ext == QLatin1String(".qxv"))
        return ScriptDocumentKind::Chain;
    return ScriptDocumentKind::Other;
}
