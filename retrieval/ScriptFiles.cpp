#include "retrieval/ScriptFiles.h"

#include "core/Cp1252.h"
#include "retrieval/TScriptInfo.h"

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
}

QString ScriptHeaderText(const TScriptInfo &info)
{
    const QStringList lines = {
        u'(' + QString(51, u'*'),
        QString(),
        QStringLiteral("Reelstacker Import Script"),
        QStringLiteral("www.vividreelstacker.de/reelstacker2"),
        QString(),
        QStringLiteral("[Infos]"),
        QStringLiteral("Autor=") + info.Autor,
        QStringLiteral("Titel=") + info.Titel,
        QStringLiteral("Beschreibung=") + info.Beschreibung,
        QStringLiteral("Website=") + info.Website,
        QStringLiteral("Version=") + info.Version,
        QStringLiteral("Erfordert=") + info.Erfordert,
        QStringLiteral("Kommentar=") + info.Kommentar,
        QString(),
        QString(51, u'*') + u')',
        QString(),
    };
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
