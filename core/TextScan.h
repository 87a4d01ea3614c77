#pragma once
#include <QStringView>

// The small steps in which the grid and the running-time rule read numbers
// out of film texts by hand: only ASCII digits count (a film text may hold
// other digits that no one means as a number), and only blanks are trimmed.
namespace TextScan {

inline bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

inline QStringView TrimmedBlanks(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

// Reads a run of 1..maxDigits digits at pos; -1 when there is none or it is longer.
inline int ReadSmallNumber(QStringView text, qsizetype &pos, int maxDigits)
{
    int value = 0;
    int digits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        if (++digits > maxDigits)
            return -1;
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
    }
    return digits == 0 ? -1 : value;
}

} // namespace TextScan
