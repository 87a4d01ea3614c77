/*
 * Small stateless text helpers: splitting at a separator, reading a leading number, looking a text
 * up in a table either exactly or ignoring ASCII case, and turning a text into a file name. The
 * two table lookups share lastOf, which clamps how far they search.
 */
#include "core/StringHelpers.h"

#include <QThread>

#include <chrono>
#include <limits>

void SplitAtSeparator(const QString &text, const QString &separator, QString &before, bool wholeIfMissing,
                      QString &after)
{
    // An empty separator counts as missing, so the text goes whole to one side.
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (at >= 0) {
        // Copies first: before or after may be the text itself.
        const QString head = text.left(at);
        const QString tail = text.mid(at + separator.size());
        before = head;
        after = tail;
    } else if (wholeIfMissing) {
        const QString whole = text;
        before = whole;
        after.clear();
    } else {
        const QString whole = text;
        before.clear();
        after = whole;
    }
}

int LeadingNumber(const QString &text, int defaultValue)
{
    qint64 value = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        // The value is kept in 64 bits and checked after each digit, so it cannot overflow:
        // "2147483648" reaches 2147483648 and gives defaultValue.
        value = value * 10 + (c - u'0');
        if (value > std::numeric_limits<qint32>::max())
            return defaultValue;
    }
    // i stays 0 only when the first character is no digit: "x12" gives defaultValue, "12x" gives
    // 12.
    return i == 0 ? defaultValue : int(value);
}

namespace {
char16_t asciiLower(char16_t c)
{
    // Only A..Z are lowered, so 'Ä' and 'ä' still differ.
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

bool sameIgnoringAsciiCase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a.at(i).unicode()) != asciiLower(b.at(i).unicode()))
            return false;
    return true;
}

int lastOf(const QStringList &table, int lastIndex)
{
    const int last = int(table.size()) - 1;
    // A negative or too large lastIndex searches to the end; an empty table gives -1, so the loops
    // run not at all and the lookups answer -1.
    return (lastIndex < 0 || lastIndex > last) ? last : lastIndex;
}
}

int IndexOfString(const QString &text, const QStringList &table, int lastIndex)
{
    const int last = lastOf(table, lastIndex);
    for (int i = 0; i <= last; ++i)
        if (table.at(i) == text)
            return i;
    return -1;
}

int IndexOfText(const QString &text, const QStringList &table, int lastIndex)
{
    const int last = lastOf(table, lastIndex);
    for (int i = 0; i <= last; ++i)
        if (sameIgnoringAsciiCase(table.at(i), text))
            return i;
    return -1;
}

bool StartsWith(const QString &prefix, const QString &text)
{
    return text.startsWith(prefix, Qt::CaseSensitive);
}

QString MakeSafeFileName(const QString &text)
{
    if (text.isEmpty()) {
        // Two calls in a row must not give the same name.
        QThread::msleep(50);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        return QString::number(qint64(ms.count()));
    }
    QString result = text;
    // Each character is replaced by exactly one other, so the length never changes.
    for (QChar &c : result) {
        switch (c.unicode()) {
        case u'"': c = u'\''; break;
        case u'*': case u'/': case u':': case u'<': case u'>': case u'\\': case u'|': case 0x00A6:
            c = u'-';
            break;
        case u'?': c = u'.'; break;
        default: break;
        }
    }
    return result;
}
