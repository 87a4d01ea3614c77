/*
 * Turns the card's short date texts into QDate values and back. Parse splits the text on dots and
 * checks each part with readNumber, which allows only ASCII digits up to a length limit. Format
 * always writes two-digit days and months and a four-digit year.
 */
#include "window/card/ShortDate.h"

#include <QStringList>

namespace ShortDate {

QDate DayZero()
{
    return QDate(1899, 12, 30);
}

static bool readNumber(const QString &part, int maxDigits, int &value)
{
    if (part.isEmpty() || part.size() > maxDigits)
        return false;
    for (QChar c : part)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    value = part.toInt();
    return true;
}

QDate Parse(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() < 2 || parts.size() > 3)
        return {};
    // The year starts as the current year, so a two-part text such as "5.3" needs no further step.
    int day = 0, month = 0, year = QDate::currentDate().year();
    if (!readNumber(parts[0], 2, day) || !readNumber(parts[1], 2, month))
        return {};
    if (parts.size() == 3) {
        const QString &y = parts[2];
        if (!readNumber(y, 4, year))
            return {};
        // Example: "5.3.07" reads year 7, which is below 50, so it becomes 2007; "5.3.95" gives
        // 1995; a three-digit year such as "123" is refused.
        if (y.size() <= 2)
            year += year < 50 ? 2000 : 1900;
        else if (y.size() == 3)
            return {};
    }
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

QString Format(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace ShortDate
