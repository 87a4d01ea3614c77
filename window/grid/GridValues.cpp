#include "window/grid/GridValues.h"

#include "core/RunningTime.h"

#include <QDate>

namespace GridValues {

namespace {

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

} // namespace

std::optional<double> ReadNumber(QStringView text)
{
    text = trimmedBlanks(text);
    qsizetype pos = 0;
    bool negative = false;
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
        if (isDigit(c)) {
            value = value * 10 + (c.unicode() - u'0');
            ++digits;
            ++groupDigits;
        } else if (c == ThousandSeparator) {
            // The first group holds 1..3 digits, every later one exactly 3.
            if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
        ++pos;
    }
    if (grouped && groupDigits != 3)
        return std::nullopt;
    if (pos < text.size() && text[pos] == DecimalSeparator) {
        ++pos;
        double scale = 0.1;
        while (pos < text.size() && isDigit(text[pos])) {
            value += scale * (text[pos].unicode() - u'0');
            scale /= 10;
            ++digits;
            ++pos;
        }
    }
    if (digits == 0 || pos != text.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<qint64> ReadDate(QStringView text)
{
    text = trimmedBlanks(text);
    qsizetype pos = 0;
    const int d = readSmallNumber(text, pos, 2);
    if (d < 0 || pos >= text.size() || text[pos] != DateSeparator)
        return std::nullopt;
    ++pos;
    const int m = readSmallNumber(text, pos, 2);
    if (m < 0 || pos >= text.size() || text[pos] != DateSeparator)
        return std::nullopt;
    ++pos;
    const qsizetype yearStart = pos;
    int y = readSmallNumber(text, pos, 4);
    if (y < 0 || pos != text.size())
        return std::nullopt;
    if (pos - yearStart <= 2)
        y += y < 50 ? 2000 : 1900;
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date.toJulianDay();
}

std::optional<qint64> TryParseDurationMs(QStringView text)
{
    return ReadRunningTimeMs(text);
}

} // namespace GridValues
