/*
 * Turns a running-time text into milliseconds: text holding a colon is read by readTimeOfDay as
 * hours, minutes and optional seconds; any other text is read as whole minutes up to its first
 * blank.
 */
#include "core/RunningTime.h"

#include "core/TextScan.h"

#include <QString> // QStringView::toInt is defined there

namespace {

constexpr qint64 MsPerMinute = 60 * 1000;
constexpr qint64 MsPerHour = 60 * MsPerMinute;

// "h:mm" or "h:mm:ss" with hours 0..23.
std::optional<qint64> readTimeOfDay(QStringView text)
{
    text = TextScan::TrimmedBlanks(text);
    qsizetype pos = 0;
    const int h = TextScan::ReadSmallNumber(text, pos, 2);
    if (h < 0 || h > 23 || pos >= text.size() || text[pos] != u':')
        return std::nullopt;
    ++pos;
    const int m = TextScan::ReadSmallNumber(text, pos, 2);
    if (m < 0 || m > 59)
        return std::nullopt;
    int s = 0;
    if (pos < text.size()) {
        if (text[pos] != u':')
            return std::nullopt;
        ++pos;
        s = TextScan::ReadSmallNumber(text, pos, 2);
        // Trailing characters after the seconds make the whole text invalid.
        if (s < 0 || s > 59 || pos != text.size())
            return std::nullopt;
    }
    // "1:30:15" gives 3,600,000 + 1,800,000 + 15,000 = 5,415,000 ms.
    return h * MsPerHour + m * MsPerMinute + s * 1000;
}

} // namespace

std::optional<qint64> ReadRunningTimeMs(QStringView text)
{
    if (text.contains(u':'))
        return readTimeOfDay(text);
    // With a leading blank, as in " 95", the minutes text is empty, toInt fails, and nothing is
    // returned.
    const qsizetype blank = text.indexOf(u' ');
    const QStringView minutesText = blank < 0 ? text : text.left(blank);
    bool ok = false;
    const int minutes = minutesText.toInt(&ok);
    if (!ok || minutes < 0 || minutes >= 24 * 60)
        return std::nullopt;
    // "95 min" gives 95 × 60,000 = 5,700,000 ms.
    return minutes * MsPerMinute;
}
