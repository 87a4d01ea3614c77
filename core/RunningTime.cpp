#include "core/RunningTime.h"

#include <QString> // QStringView::toInt is defined there

namespace {

constexpr qint64 MsPerMinute = 60 * 1000;
constexpr qint64 MsPerHour = 60 * MsPerMinute;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QStringView trimmedBlanks(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

// Reads a run of 1..maxDigits digits at pos; -1 when there is none or it is longer.
int readSmallNumber(QStringView text, qsizetype &pos, int maxDigits)
{
    int value = 0;
    int digits = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        if (++digits > maxDigits)
            return -1;
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
    }
    return digits == 0 ? -1 : value;
}

// "h:mm" or "h:mm:ss" with hours 0..23.
std::optional<qint64> readTimeOfDay(QStringView text)
{
    text = trimmedBlanks(text);
    qsizetype pos = 0;
    const int h = readSmallNumber(text, pos, 2);
    if (h < 0 || h > 23 || pos >= text.size() || text[pos] != u':')
        return std::nullopt;
    ++pos;
    const int m = readSmallNumber(text, pos, 2);
    if (m < 0 || m > 59)
        return std::nullopt;
    int s = 0;
    if (pos < text.size()) {
        if (text[pos] != u':')
            return std::nullopt;
        ++pos;
        s = readSmallNumber(text, pos, 2);
        if (s < 0 || s > 59 || pos != text.size())
            return std::nullopt;
    }
    return h * MsPerHour + m * MsPerMinute + s * 1000;
}

} // namespace

std::optional<qint64> ReadRunningTimeMs(QStringView text)
{
    if (text.contains(u':'))
        return readTimeOfDay(text);
    const qsizetype blank = text.indexOf(u' ');
    const QStringView minutesText = blank < 0 ? text : text.left(blank);
    bool ok = false;
    const int minutes = minutesText.toInt(&ok);
    if (!ok || minutes < 0 || minutes >= 24 * 60)
        return std::nullopt;
    return minutes * MsPerMinute;
}
