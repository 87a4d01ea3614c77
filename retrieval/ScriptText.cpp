/*
 * Helpers for script texts: dropping tags, turning HTML entities into single 8-bit characters
 * decoded as Windows-1252, replacing text ignoring case, trimming, splitting into lines and
 * finding a line. The functions are independent of each other. DecodeHtmlEntities looks names up
 * in the EntityNames table and reads numeric references through numberOrZero.
 */
#include "retrieval/ScriptText.h"

#include "core/Cp1252.h"

const QStringList &EntityNames()
{
    static const QStringList names = [] {
        // 224 entries cover codes 32 to 255 at index code - 32; entries not set below stay empty.
        QStringList n(224);
        n[32 - 32] = QStringLiteral("nbsp");
        n[34 - 32] = QStringLiteral("quot");
        n[38 - 32] = QStringLiteral("amp");
        n[60 - 32] = QStringLiteral("lt");
        n[62 - 32] = QStringLiteral("gt");
        static const char *const latin1[] = {
            "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo", "not",
            "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot", "cedil",
            "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",
            "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave",
            "Iacute", "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times",
            "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute",
            "acirc", "atilde", "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml",
            "igrave", "iacute", "icirc", "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml",
            "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml"};
        // Checks at compile time that there are exactly 95 names, one for each code from 161 to
        // 255, so the loop below stays inside latin1.
        static_assert(sizeof(latin1) / sizeof(latin1[0]) == 255 - 161 + 1);
        for (int code = 161; code <= 255; ++code)
            n[code - 32] = QString::fromLatin1(latin1[code - 161]);
        return n;
    }();
    return names;
}

namespace {
QChar ansiChar(int code)
{
    // Only the low byte is decoded, so 0x141 and 0x41 give the same character.
    const char byte = char(code & 0xFF);
    return Cp1252::decode(&byte, 1).at(0);
}

// The platform's text-to-integer reading: decimal with an optional sign, or
// hexadecimal after "$"; 0 when the text is no 32-bit number.
int numberOrZero(const QString &text)
{
    bool ok = false;
    int value = 0;
    // "$41" is read as hexadecimal and gives 65, and "65" gives 65 as well; "x41" is no number and
    // gives 0.
    if (text.startsWith(QLatin1Char('$')))
        value = int(text.mid(1).toUInt(&ok, 16));
    else
        value = text.toInt(&ok, 10);
    return ok ? value : 0;
}
}

QString StripHtmlTags(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == QLatin1Char('<')) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), i + 1);
            // With no ">" left, the rest of the text is dropped: "a<b" gives "a".
            if (close < 0)
                break;
            i = close + 1;
            continue;
        }
        out += text[i++];
    }
    return out;
}

QString DecodeHtmlEntities(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype len = text.size();
    qsizetype i = 0;
    while (i < len) {
        const QChar c = text[i];
        // An "&" at index len - 2 or later is copied as it is: in "ab&c" the "&" is at index 2 of
        // 4.
        if (c != QLatin1Char('&') || i >= len - 2) {
            out += c;
            ++i;
            continue;
        }
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i + 1);
        const qsizetype blank = text.indexOf(QLatin1Char(' '), i + 1);
        // "&amp;" is an entity, while in "&am p;" the blank comes before the ";", so the "&" is
        // copied.
        const bool entity = semi > i + 1 && (blank < 0 || blank > semi);
        if (!entity) {
            out += c;
            ++i;
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        // Code 31 stands for a name that is not in EntityNames.
        int code = 31;
        if (name.startsWith(QLatin1Char('#'))) {
            // "&#321;" gives 321 & 0xFF = 65, that is "A"; "&#x41;" gives 0 because "x41" is no
            // number.
            code = numberOrZero(name.mid(1)) & 0xFF;
        } else {
            // The lookup matches exact case, so "Auml" (196) and "auml" (228) are different
            // entries.
            const qsizetype at = EntityNames().indexOf(name);
            if (at >= 0)
                code = int(at) + 32;
        }
        out += ansiChar(code);
        i = semi + 1;
    }
    return out;
}

QString ScriptStringReplace(const QString &text, const QString &oldText, const QString &newText)
{
    if (oldText.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (;;) {
        // The search goes on after each inserted text, so that text is never searched again:
        // replacing "a" with "aa" in "Aa" gives "aaaa".
        const qsizetype at = text.indexOf(oldText, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += newText;
        from = at + oldText.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString TrimControl(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    // Codes 0 to 32 count as blanks. A text made only of these leaves first past last, and mid
    // then returns an empty string.
    while (first <= last && text[first].unicode() <= 32)
        ++first;
    while (last >= first && text[last].unicode() <= 32)
        --last;
    return text.mid(first, last - first + 1);
}

QStringList TextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF is one break: "a\r\nb\n" gives "a" and "b", while "\n\n" gives two empty lines.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

int FindLineIn(const QStringList &lines, const QString &search, int start)
{
    if (search.isEmpty())
        return -1;
    // A negative start is read as 0.
    for (int i = qMax(start, 0); i < lines.size(); ++i)
        if (lines.at(i).contains(search, Qt::CaseSensitive))
            return i;
    return -1;
}
