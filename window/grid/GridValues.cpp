/*
 * Reads the German-notation numbers and dates of grid cells by hand and hands running times to the
 * shared reader. Each reader trims blanks first and fails unless the whole remaining text is used
 * up.
 */
#include "window/grid/GridValues.h"

#include "core/RunningTime.h"
#include "core/TextScan.h"

#include <QDate>

namespace GridValues {

std::optional<double> ReadNumber(QStringView text)
{
    text = TextScan::TrimmedBlanks(text);
    qsizetype pos = 0;
    bool negative = false;
    // At most one sign is taken; "-" alone fails later, since it has no digits.
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    double value = 0;
    int digits = 0;
    int groupDigits = 0;
    bool grouped = false;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (TextScan::IsDigit(c)) {
            value = value * 10 + (c.unicode() - u'0');
            ++digits;
            ++groupDigits;
        } else if (c == ThousandSeparator) {
            // The first group holds 1..3 digits, every later one exactly 3.
            if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3))
                return std::nullopt;
            // Example: in "30.12.1899" the second separator finds a group of 2 digits after a
            // first group, so the text is no number, while "1.000.000" passes.
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
        ++pos;
    }
    // The last group must be complete too, so "1.00" fails.
    if (grouped && groupDigits != 3)
        return std::nullopt;
    if (pos < text.size() && text[pos] == DecimalSeparator) {
        ++pos;
        double scale = 0.1;
        while (pos < text.size() && TextScan::IsDigit(text[pos])) {
            value += scale * (text[pos].unicode() - u'0');
            scale /= 10;
            // Fraction digits count as digits, so ",5" reads as 0.5.
            ++digits;
            ++pos;
        }
    }
    // Text left after the number, such as "12 min", makes the whole read fail.
    if (digits == 0 || pos != text.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<qint64> ReadDate(QStringView text)
{
    text = TextScan::TrimmedBlanks(text);
    qsizetype pos = 0;
    const int d = TextScan::ReadSmallNumber(text, pos, 2);
    if (d < 0 || pos >= text.size() || text[pos] != DateSeparator)
        return std::nullopt;
    ++pos;
    const int m = TextScan::ReadSmallNumber(text, pos, 2);
    if (m < 0 || pos >= text.size() || text[pos] != DateSeparator)
        return std::nullopt;
    ++pos;
    const qsizetype yearStart = pos;
    int y = TextScan::ReadSmallNumber(text, pos, 4);
    if (y < 0 || pos != text.size())
        return std::nullopt;
    // A year of one or two digits goes to 2000 or 1900: "03" gives 2003 and "99" gives 1999.
    if (pos - yearStart <= 2)
        y += y < 50 ? 2000 : 1900;
    const QDate date(y, m, d);
    // QDate rejects days that do not exist, such as 31.2.2001.
    if (!date.isValid())
        return std::nullopt;
    // A Julian day number lets dates sort and compare as plain integers.
    return date.toJulianDay();
}

std::optional<qint64> TryParseDurationMs(QStringView text)
{
    return ReadRunningTimeMs(text);
}

} // namespace GridValues
