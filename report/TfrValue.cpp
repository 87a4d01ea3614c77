/*
 * Implements the report value: building it from numbers, texts, truth values, dates and host
 * variants, converting between these kinds, ordering values, and reading and formatting numbers
 * and dates the German way. The factories turn non-finite numbers and invalid dates into the empty
 * value, so later steps never see them. The conversions share two readers: ToNumber and
 * ToWholeNumber go through ReadNumber, and ToDateTime and IsDate go through ReadDateTime. Compare
 * tries whole numbers first, then dates, then collated text. FormatFloat and FormatDateTime print
 * with German separators and German day and month names.
 */
#include "report/TfrValue.h"

#include "core/TTextCollation.h"

#include <QLocale>

#include <cmath>

namespace {

// Built once on first use; only FormatDateTime asks it, for day and month names.
const QLocale &german()
{
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Counts the ASCII digits in a row from index i, 0 when i is at or past the end; "12a" from 0
// gives 2.
int digitsAt(const QString &s, int i)
{
    int n = 0;
    while (i + n < s.size() && isDigit(s.at(i + n)))
        ++n;
    return n;
}

// Whole numbers below 1e15 print through qint64, so 120.0 gives "120" with no ".0" or exponent;
// the bound keeps the cast in range. Others print with ten decimals, and trailing zeros and a bare
// point are trimmed: 1.25 gives "1.2500000000", then "1,25". A non-finite value gives empty text.
QString numberText(double v)
{
    if (!std::isfinite(v))
        return QString();
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    QString s = QString::number(v, 'f', 10);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

} // namespace

TfrValue TfrValue::FromNumber(double v)
{
    TfrValue r;
    if (!std::isfinite(v))
        return r; // an overflow or 0/0 shows as nothing rather than "inf"
    r.m_type = Type::Number;
    r.m_number = v;
    return r;
}

TfrValue TfrValue::FromText(const QString &v)
{
    TfrValue r;
    r.m_type = Type::Text;
    r.m_text = v;
    return r;
}

TfrValue TfrValue::FromBool(bool v)
{
    TfrValue r;
    r.m_type = Type::Bool;
    // The truth value is kept in m_number, so ToNumber and ToBool read it like the number 1 or 0.
    r.m_number = v ? 1 : 0;
    return r;
}

TfrValue TfrValue::FromDate(const QDate &v)
{
    TfrValue r;
    if (!v.isValid())
        return r;
    r.m_type = Type::Date;
    // Midnight is added so that a Date orders against a DateTime on the same clock.
    r.m_dateTime = QDateTime(v, QTime(0, 0));
    return r;
}

TfrValue TfrValue::FromTime(const QTime &v)
{
    TfrValue r;
    if (!v.isValid())
        return r;
    r.m_type = Type::Time;
    // Every time gets the same fixed date, so two times order by their clock time alone.
    r.m_dateTime = QDateTime(QDate(1899, 12, 30), v);
    return r;
}

TfrValue TfrValue::FromDateTime(const QDateTime &v)
{
    TfrValue r;
    if (!v.isValid())
        return r;
    r.m_type = Type::DateTime;
    r.m_dateTime = v;
    return r;
}

TfrValue TfrValue::FromVariant(const QVariant &v)
{
    switch (v.typeId()) {
    // Only a variant with no type gives the empty value.
    case QMetaType::UnknownType: return {};
    case QMetaType::Bool: return FromBool(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    // Every integer and floating type becomes a Number through double.
    case QMetaType::Float: return FromNumber(v.toDouble());
    case QMetaType::QDate: return FromDate(v.toDate());
    case QMetaType::QTime: return FromTime(v.toTime());
    case QMetaType::QDateTime: return FromDateTime(v.toDateTime());
    // Strings and all other types are kept as their toString text.
    default: return FromText(v.toString());
    }
}

bool TfrValue::ToNumber(double &out) const
{
    switch (m_type) {
    case Type::Number:
    case Type::Bool: out = m_number; return true;
    case Type::Text: return ReadNumber(m_text, out);
    // Dates, times and the empty value have no number.
    default: return false;
    }
}

bool TfrValue::ToWholeNumber(double &out) const
{
    if (m_type != Type::Text)
        return ToNumber(out);
    int used = 0;
    if (!ReadNumber(m_text, out, &used))
        return false;
    // Only blanks may follow the number: "120" passes, while "120 Min." fails at the 'M'.
    for (int i = used; i < m_text.size(); ++i)
        if (!m_text.at(i).isSpace())
            return false;
    return true;
}

bool TfrValue::ToDateTime(QDateTime &out) const
{
    if (IsDateLike()) {
        out = m_dateTime;
        return true;
    }
    return m_type == Type::Text && ReadDateTime(m_text, out);
}

bool TfrValue::IsDate() const
{
    if (IsDateLike())
        return true;
    if (m_type != Type::Text)
        return false;
    // Asked for every '+' and every value of MIN and MAX: most texts are
    // turned away by their first characters before the parsers run.
    const QString t = m_text.trimmed();
    const auto at = [&t](int i, char c) { return i < t.size() && t.at(i) == QLatin1Char(c); };
    // A date text has 8 to 19 characters after trimming, starts with a digit, and has '.' at index
    // 1 or 2 or '-' at index 4. "120 Min." has none of these and is refused here without parsing.
    if (t.size() < 8 || t.size() > 19 || !t.at(0).isDigit() || !(at(1, '.') || at(2, '.') || at(4, '-')))
        return false;
    QDateTime d;
    return ReadDateTime(t, d);
}

int TfrValue::Compare(const TfrValue &a, const TfrValue &b)
{
    double x = 0, y = 0;
    // Texts such as "9" and "10" order here as 9 before 10, not as text.
    if (a.ToWholeNumber(x) && b.ToWholeNumber(y))
        return x < y ? -1 : (x > y ? 1 : 0);
    QDateTime dx, dy;
    // Dates apply only when one side really is a date. Two texts that look like dates compare as
    // text, and a text that does not read as a date falls through to text as well.
    if ((a.IsDateLike() || b.IsDateLike()) && a.ToDateTime(dx) && b.ToDateTime(dy))
        return dx < dy ? -1 : (dx > dy ? 1 : 0);
    return CompareText(a.ToText(), b.ToText());
}

int TfrValue::CompareText(const QString &a, const QString &b)
{
    const int c = TTextCollation::Compare(a, b, Qt::CaseSensitive);
    // The collation holds some different texts equal (ignorable
    // characters); '=' must not.
    if (c != 0 || a == b)
        return c;
    // Code unit order breaks the tie, so only identical texts give 0.
    return a < b ? -1 : 1;
}

bool TfrValue::ToBool() const
{
    switch (m_type) {
    case Type::Empty: return false;
    case Type::Number:
    case Type::Bool: return m_number != 0;
    // Only "" and exactly "0" are false; " 0" and "0,0" are true.
    case Type::Text: return !m_text.isEmpty() && m_text != QLatin1String("0");
    // Date, Time and DateTime are always true.
    default: return true;
    }
}

QString TfrValue::ToText() const
{
    switch (m_type) {
    case Type::Empty: return QString();
    case Type::Number: return numberText(m_number);
    case Type::Bool: return m_number != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case Type::Text: return m_text;
    case Type::Date: return m_dateTime.date().toString(QStringLiteral("dd.MM.yyyy"));
    case Type::Time: return m_dateTime.time().toString(QStringLiteral("hh:mm:ss"));
    case Type::DateTime: return m_dateTime.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    return QString();
}

bool TfrValue::ReadNumber(const QString &text, double &out, int *used)
{
    const int n = int(text.size());
    int i = 0;
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    // One sign at most, and a digit must follow it at once: "-" and "- 3" both fail.
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int d = digitsAt(text, i);
    if (d == 0)
        return false;
    // Digits only, in a plain buffer: QString::toDouble would apply its own
    // (C locale) idea of separators.
    QByteArray digits;
    digits.reserve(24);
    if (negative)
        digits += '-';
    for (int k = 0; k < d; ++k)
        digits += char(text.at(i + k).unicode());
    i += d;
    // Each '.' followed by exactly three digits adds them as a thousands group: "1.234.567" gives
    // 1234567. "1.2345" fails this test (four digits) and is read as a decimal below.
    while (i + 4 <= n && text.at(i) == QLatin1Char('.') && digitsAt(text, i + 1) == 3) {
        for (int k = 1; k <= 3; ++k)
            digits += char(text.at(i + k).unicode());
        i += 4;
    }
    // The separator counts only with a digit after it: in "12." or "12," the reading stops before
    // it, and *used leaves it out.
    if (i + 1 < n && (text.at(i) == QLatin1Char(',') || text.at(i) == QLatin1Char('.'))) {
        d = digitsAt(text, i + 1);
        if (d > 0) {
            digits += '.';
            for (int k = 1; k <= d; ++k)
                digits += char(text.at(i + k).unicode());
            i += 1 + d;
        }
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    // Too many digits for a double give infinity, which is refused.
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    // Counts from the start of the text, skipped blanks and the sign included: " -3 Min" gives 3.
    if (used)
        *used = i;
    return true;
}

bool TfrValue::ReadDateTime(const QString &text, QDateTime &out, bool *hasTime)
{
    const QString t = text.trimmed();
    static const char *const kDateTimeForms[] = {"dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm", "d.M.yyyy h:mm:ss",
                                                 "d.M.yyyy h:mm", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm:ss"};
    static const char *const kDateForms[] = {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"};
    // Date forms come before date-time forms and the first match wins. The whole text must match a
    // form, so a bare date reports hasTime false and a text with a time reaches the second list.
    for (const char *f : kDateForms) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) {
            out = QDateTime(d, QTime(0, 0));
            if (hasTime)
                *hasTime = false;
            return true;
        }
    }
    for (const char *f : kDateTimeForms) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid()) {
            out = dt;
            if (hasTime)
                *hasTime = true;
            return true;
        }
    }
    return false;
}

QString TfrValue::FormatFloat(const QString &format, double v)
{
    if (!std::isfinite(v))
        return QString();
    // Split into text before, the pattern, and text after.
    auto isPat = [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
    };
    int a = 0;
    // The pattern is the first run of '#', '0', ',' and '.'; such characters after that run are
    // copied as plain suffix text.
    while (a < format.size() && !isPat(format.at(a)))
        ++a;
    int b = a;
    while (b < format.size() && isPat(format.at(b)))
        ++b;
    const QString prefix = format.left(a), pattern = format.mid(a, b - a), suffix = format.mid(b);
    if (pattern.isEmpty())
        return prefix + numberText(v) + suffix;

    const int point = int(pattern.indexOf(QLatin1Char('.')));
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);
    const bool thousands = intPart.contains(QLatin1Char(','));
    // "#,##0.00" gives minInt 1, minFrac 2, maxFrac 2 and thousands on.
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int minFrac = int(fracPart.count(QLatin1Char('0')));
    const int maxFrac = minFrac + int(fracPart.count(QLatin1Char('#')));

    // Halves round away from zero, as on paper (printf would round 0.5 to
    // the even neighbour).
    const double scale = std::pow(10.0, maxFrac);
    double magnitude = std::fabs(v);
    // Rounds only while the scaled value stays below 1e15; above that, QString::number rounds. For
    // 0.125 with "0.00", 12.5 rounds to 13 and gives "0,13", where rounding half to even would
    // give "0,12".
    if (magnitude * scale < 1e15)
        magnitude = std::round(magnitude * scale) / scale;
    QString digits = QString::number(magnitude, 'f', maxFrac);
    QString whole = digits, frac;
    if (const int dot = int(digits.indexOf(QLatin1Char('.'))); dot >= 0) {
        whole = digits.left(dot);
        frac = digits.mid(dot + 1);
    }
    // Optional '#' places drop trailing zeros: 0.5 with "0.##" gives "0,5".
    while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // With no required integer digit a lone "0" is dropped: 0.5 with "#.##" gives ",5".
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(QLatin1Char('0'));
    // Points go in from the right every three digits: "1234567" becomes "1.234.567".
    if (thousands)
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char('.'));
    QString out = whole;
    if (!frac.isEmpty())
        out += QLatin1Char(',') + frac;
    // When everything was dropped (0 with "#.##"), the output is "0".
    if (out.isEmpty())
        out = QStringLiteral("0");
    // Output made only of zeros and separators means the value rounded to zero, so no minus is
    // printed: -0.001 with "0.00" gives "0,00".
    const bool zero = out.count(QLatin1Char('0')) + out.count(QLatin1Char('.')) + out.count(QLatin1Char(','))
        == out.size();
    if (v < 0 && !zero)
        out.prepend(QLatin1Char('-'));
    return prefix + out + suffix;
}

QString TfrValue::FormatDateTime(const QString &format, const QDateTime &v)
{
    if (!v.isValid())
        return QString();
    const QDate d = v.date();
    const QTime t = v.time();
    QString out;
    bool afterHour = false;
    const int n = int(format.size());
    int i = 0;
    while (i < n) {
        const QChar c = format.at(i);
        // Quoted text is copied without its quotes; an unclosed quote copies the rest of the
        // format.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = int(format.indexOf(c, i + 1));
            out += format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        const QChar lc = c.toLower();
        // A run is the same letter repeated in either case, so "DD" acts as "dd".
        int run = 1;
        while (i + run < n && format.at(i + run).toLower() == lc)
            ++run;
        auto two = [](int x) { return QStringLiteral("%1").arg(x, 2, 10, QLatin1Char('0')); };
        if (lc == QLatin1Char('d')) {
            out += run == 1   ? QString::number(d.day())
                 : run == 2 ? two(d.day())
                 : run == 3 ? german().dayName(d.dayOfWeek(), QLocale::ShortFormat)
                            : german().dayName(d.dayOfWeek(), QLocale::LongFormat);
            afterHour = false;
        } else if (lc == QLatin1Char('m') && afterHour && run <= 2) {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            afterHour = false;
        } else if (lc == QLatin1Char('m')) {
            out += run == 1   ? QString::number(d.month())
                 : run == 2 ? two(d.month())
                 : run == 3 ? german().monthName(d.month(), QLocale::ShortFormat)
                            : german().monthName(d.month(), QLocale::LongFormat);
        } else if (lc == QLatin1Char('y')) {
            // One or two y give the year's last two digits; three or more give the full year.
            out += run <= 2 ? two(d.year() % 100) : QString::number(d.year());
            afterHour = false;
        } else if (lc == QLatin1Char('h')) {
            out += run == 1 ? QString::number(t.hour()) : two(t.hour());
            afterHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (lc == QLatin1Char('s')) {
            out += run == 1 ? QString::number(t.second()) : two(t.second());
        } else {
            // Any other run, letters included, is copied as it stands.
            out += format.mid(i, run);
        }
        i += run;
    }
    return out;
}
