/*
 * Turns script numbers and date values into text and back: FloatToStr-style output, FormatFloat
 * patterns with positive;negative;zero sections, a printf-like Format, and date and time
 * conversion. A date value is a double counting days from the epoch, with its fraction as the time
 * of day. formatFloat splits a pattern into a literal prefix, a number pattern and a literal
 * suffix, and hands exponent patterns to scientificPattern. format reports bad specifiers through
 * the interpreter's fail and keeps every padded piece and the whole result within the
 * interpreter's string limit. Every date output goes through toDateTime.
 */
#include "pascal/PascalFormatting.h"

#include "pascal/PascalInterpreter.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Day zero of date values: fromDateTime and strToDate count days from it, and toDateTime adds
// whole days to it.
const QDate &epoch()
{
    static const QDate d(1899, 12, 30);
    return d;
}

// Puts a comma before every full group of three digits counted from the right. For "1234567", n is
// 7, so commas go before i=1 (6%3==0) and i=4 (3%3==0), giving "1,234,567". Callers pass digits
// only, with no sign.
QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// Fixed notation with `decimals` places, optional thousands grouping.
QString fixed(double d, int decimals, bool thousands)
{
    // Formats the magnitude only. The sign is added at the end, so it can be left off when nothing
    // but zeros shows.
    QString s = QString::number(std::fabs(d), 'f', std::clamp(decimals, 0, 18));
    QString intPart = s.section(QLatin1Char('.'), 0, 0);
    const QString frac = s.contains(QLatin1Char('.')) ? s.section(QLatin1Char('.'), 1) : QString();
    if (thousands)
        intPart = groupThousands(intPart);
    QString out = intPart;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    // -0.001 with 2 decimals gives "0.00", not "-0.00", because no nonzero digit is left.
    const bool negative = d < 0 && out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? QLatin1Char('-') + out : out;
}

// Scientific notation with `digits` significant digits and an exponent of
// at least three digits: 1500 with 2 digits is "1.5E+003".
QString scientific(double d, int digits)
{
    if (std::isnan(d))
        return QStringLiteral("NAN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // 1500 with 2 digits gives a mantissa with one decimal. The text after the exponent's sign is
    // padded to three digits, so "03" becomes "003" and the result is "1.5E+003".
    QString s = QString::number(d, 'E', digits - 1);
    const int e = int(s.indexOf(QLatin1Char('E')));
    const QChar sign = s.at(e + 1);
    const QString exponent = s.mid(e + 2).rightJustified(3, QLatin1Char('0'));
    return s.left(e + 1) + sign + exponent;
}

// Where an exponent section ("E+", "E-", "e+", "e-") starts in a format
// section, looking from its first digit placeholder on; -1 without one.
int exponentAt(const QString &fmt, int from)
{
    bool quoted = false;
    // Both quote characters toggle the same flag, so an "E+" inside quoted text is not taken as an
    // exponent. The loop stops one character early because it reads the sign at i+1.
    for (int i = from; i + 1 < fmt.size(); ++i) {
        const QChar c = fmt.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('E') || c == QLatin1Char('e'))
                 && (fmt.at(i + 1) == QLatin1Char('+') || fmt.at(i + 1) == QLatin1Char('-')))
            return i;
    }
    return -1;
}

// A non-negative number in scientific notation after a mantissa pattern
// ("0.00", "#.##"): every placeholder is a significant digit, those before
// the point stand before it, and the exponent is what is left. `marker` is
// the exponent section's letter and sign ("E+" shows '+' for a positive
// exponent, "E-" shows only '-'); the exponent has at least `zeros` digits.
// FormatFloat('0.00E+00', 0.000123) is "1.23E-04".
QString scientificPattern(double value, const QString &mantissa, const QString &marker, int zeros)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return QStringLiteral("INF");
    // For "0.0#", intPlaces is 1 and fracPlaces is 2. fracZeros is 1: the position of the last '0'
    // after the point, which is how many fraction digits must always show.
    int intPlaces = 0, fracZeros = 0, fracPlaces = 0;
    bool afterPoint = false;
    for (const QChar c : mantissa) {
        if (c == QLatin1Char('.'))
            afterPoint = true;
        else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!afterPoint) {
                ++intPlaces;
            } else {
                ++fracPlaces;
                if (c == QLatin1Char('0'))
                    fracZeros = fracPlaces;
            }
        }
    }
    // A mantissa without placeholders still gets one significant digit.
    const int precision = std::clamp(intPlaces + fracPlaces, 1, 18);
    // the significant digits and the power of ten of the first one
    QString digits;
    int exponent = 0;
    if (value != 0) {
        // For 0.000123 and "0.00", precision is 3, s is "1.23e-04", digits is "123", and the
        // exponent is -4+1-1 = -4. With "00.0", the exponent is -5, which gives "12.3E-05".
        const QString s = QString::number(value, 'e', precision - 1);
        const int at = int(s.indexOf(QLatin1Char('e')));
        digits = s.left(at).remove(QLatin1Char('.'));
        exponent = s.mid(at + 1).toInt() + 1 - intPlaces;
        // Trailing zeros are dropped here; those the pattern demands with '0' are put back through
        // fracZeros below.
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
    }
    // With fewer significant digits than places before the point, zeros fill up: digits "1" with
    // two places gives "10".
    QString intPart = digits.left(intPlaces);
    intPart = intPart.leftJustified(intPlaces, QLatin1Char('0'));
    // For zero, digits stays empty and the exponent stays 0. Only the '0' placeholders before the
    // point print, so "#.##E+00" gives no integer digits.
    if (value == 0) // zero shows only the '0' places before the point
        intPart = QString(int(mantissa.section(QLatin1Char('.'), 0, 0).count(QLatin1Char('0'))), QLatin1Char('0'));
    QString fracPart = digits.mid(intPlaces);
    if (fracPart.size() < fracZeros)
        fracPart = fracPart.leftJustified(fracZeros, QLatin1Char('0'));
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += QLatin1Char('.') + fracPart;
    // The marker's letter keeps the case written in the pattern.
    out += marker.at(0);
    if (exponent < 0)
        out += QLatin1Char('-');
    else if (marker.at(1) == QLatin1Char('+'))
        out += QLatin1Char('+');
    // The number of '0's after the marker sets the exponent's minimum width, clamped to 1..4.
    out += QString::number(std::abs(exponent)).rightJustified(std::clamp(zeros, 1, 4), QLatin1Char('0'));
    return out;
}

const char *const germanDays[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
const char *const germanMonths[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                                    "August", "September", "Oktober", "November", "Dezember"};

} // namespace

QString formatPascalFloat(double d)
{
    return PascalFormatting::floatToStr(d);
}

QString formatPascalDateTime(double d)
{
    return PascalFormatting::dateTimeToStr(d);
}

namespace PascalFormatting {

QString floatToStr(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NAN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Fifteen significant digits. An exponent is rewritten without '+' or leading zeros: "1e+20"
    // becomes "1E20" and "1e-05" becomes "1E-5".
    QString s = QString::number(d, 'g', 15);
    const int e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mant = s.left(e);
        int exp = s.mid(e + 1).toInt();
        s = mant + QLatin1Char('E') + (exp < 0 ? QStringLiteral("-") : QString()) + QString::number(std::abs(exp));
    }
    return s;
}

QString formatFloat(const QString &format, double d)
{
    // sections: positive;negative;zero
    const QStringList sections = format.split(QLatin1Char(';'));
    // The negative section applies only to negative values when it is nonempty, and it brings its
    // own sign, so the value is made positive for it. The zero section applies only to exact zero.
    // Otherwise the first section is used.
    QString fmt = sections.value(0);
    bool negSection = false;
    if (d < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        fmt = sections.at(1);
        negSection = true;
    } else if (d == 0 && sections.size() > 2 && !sections.at(2).isEmpty()) {
        fmt = sections.at(2);
    }
    // An empty chosen section falls back to the general float text.
    if (fmt.isEmpty())
        return floatToStr(d);
    // split into prefix, number pattern and suffix (quoted text stays literal)
    int first = -1, last = -1;
    bool quoted = false;
    // first and last span the placeholders '0', '#', '.' and ',' outside quotes. What lies before
    // first is the prefix and what lies after last is the suffix.
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(','))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Quote characters are removed, while the text they enclose is kept.
    auto literal = [](const QString &s) {
        QString out;
        for (QChar c : s)
            if (c != QLatin1Char('\'') && c != QLatin1Char('"'))
                out += c;
        return out;
    };
    // A format with no placeholder prints only its literal text and shows no number.
    if (first < 0)
        return literal(fmt);
    // The search for an exponent starts at the first placeholder, so an "E+" in the prefix text is
    // not one.
    const int e = exponentAt(fmt, first);
    if (e >= 0) {
        int zeros = 0;
        // The exponent's '0's belong to the number; the literal suffix starts after them.
        while (e + 2 + zeros < fmt.size() && fmt.at(e + 2 + zeros) == QLatin1Char('0'))
            ++zeros;
        const double value = negSection ? std::fabs(d) : d;
        const QString num = scientificPattern(std::fabs(value), fmt.mid(first, e - first), fmt.mid(e, 2), zeros);
        // The minus sign is shown only when the mantissa before the exponent letter has a nonzero
        // digit.
        const bool negative = value < 0 && num.left(num.indexOf(fmt.at(e))).contains(QRegularExpression(QStringLiteral("[1-9]")));
        return literal(fmt.left(first)) + (negative ? QStringLiteral("-") : QString()) + num
               + literal(fmt.mid(e + 2 + zeros));
    }
    const QString pattern = fmt.mid(first, last - first + 1);
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPat = dot >= 0 ? pattern.left(dot) : pattern;
    const QString fracPat = dot >= 0 ? pattern.mid(dot + 1) : QString();
    const bool thousands = intPat.contains(QLatin1Char(','));
    const int minInt = int(intPat.count(QLatin1Char('0')));
    const int minFrac = int(fracPat.count(QLatin1Char('0')));
    const int maxFrac = minFrac + int(fracPat.count(QLatin1Char('#')));
    const double value = negSection ? std::fabs(d) : d;
    // The number is rounded to the most fraction digits the pattern allows, then trailing zeros
    // are trimmed down to the required ones. With "0.0#" and 1.5: maxFrac is 2, s is "1.50", fp is
    // trimmed to "5", and the result is "1.5".
    QString s = QString::number(std::fabs(value), 'f', maxFrac);
    QString ip = s.section(QLatin1Char('.'), 0, 0);
    QString fp = s.contains(QLatin1Char('.')) ? s.section(QLatin1Char('.'), 1) : QString();
    while (fp.size() > minFrac && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    // Without a '0' before the point, a lone zero integer part disappears, so "#.##" with 0.5
    // gives ".5".
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(QLatin1Char('0'));
    if (thousands)
        ip = groupThousands(ip);
    // a pattern of '#' only shows no digit for zero: FormatFloat('#', 0) is ''
    QString num = ip;
    if (!fp.isEmpty())
        num += QLatin1Char('.') + fp;
    const bool negative = value < 0 && num.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return literal(fmt.left(first)) + (negative ? QStringLiteral("-") : QString()) + num + literal(fmt.mid(last + 1));
}

// Each specifier has the form %[index:][-][width][.prec]type. Arguments are consumed in order from
// next, and an index resets next. Bit k of constantItems marks argument k as a literal constant in
// the script; only the first 64 arguments can be marked.
QString format(PascalInterpreter &in, const QString &fmt, const std::vector<PValue> &args, quint64 constantItems)
{
    QString out;
    size_t next = 0;
    auto bad = [&]() { in.fail(QStringLiteral("Format '%1' ungültig oder nicht kompatibel mit Argument").arg(fmt),
                                QStringLiteral("EConvertError")); };
    // A width or precision beyond the longest string a script may hold is
    // refused before anything is padded, rather than quietly cut.
    auto checkSize = [&](qint64 value) {
        if (value > in.limits.maxStringLength)
            in.fail(QStringLiteral("Format '%1': Breite oder Genauigkeit größer als die längste erlaubte "
                                   "Zeichenkette (%2 Zeichen)")
                        .arg(fmt)
                        .arg(in.limits.maxStringLength),
                    QStringLiteral("EConvertError"));
    };
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        // A '%' at the very end of the format is an error.
        if (++i >= fmt.size())
            bad();
        if (fmt.at(i) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        // digits, or '*' for the next argument, which must be an integer
        auto readNumber = [&](qint64 &value) -> bool {
            if (i < fmt.size() && fmt.at(i) == QLatin1Char('*')) {
                if (next >= args.size() || args[next].type() != PValue::Int)
                    bad();
                value = args[next++].rawInt();
                ++i;
                return true;
            }
            const int start = i;
            value = 0;
            while (i < fmt.size() && fmt.at(i).isDigit()) {
                // past the limit the value is refused anyway; stop before it overflows
                if (value <= in.limits.maxStringLength)
                    value = value * 10 + fmt.at(i).digitValue();
                ++i;
            }
            return i > start;
        };
        qint64 n = -1;
        // A number followed by ':' is an argument index: "%1:s" formats args[1], and later
        // specifiers continue from args[2]. Otherwise the read is undone, including an argument a
        // '*' took, so "%5d" reads 5 again as the width.
        const int save = i;
        const size_t savedNext = next;
        if (readNumber(n) && i < fmt.size() && fmt.at(i) == QLatin1Char(':')) {
            if (n < 0)
                bad();
            next = size_t(n);
            ++i;
        } else {
            i = save;
            next = savedNext;
        }
        bool left = false;
        if (i < fmt.size() && fmt.at(i) == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        qint64 width = -1, prec = -1;
        readNumber(width);
        if (i < fmt.size() && fmt.at(i) == QLatin1Char('.')) {
            ++i;
            if (!readNumber(prec))
                prec = 0;
        }
        // An absent width or precision stays -1 and passes the check.
        checkSize(width);
        checkSize(prec);
        if (i >= fmt.size() || next >= args.size())
            bad();
        const QChar type = fmt.at(i).toLower();
        const bool constant = next < 64 && (constantItems & (quint64(1) << next));
        const PValue &arg = args[next++];
        // a constant is held to its kind: %s takes text only, the float
        // formats floating-point numbers only, so Format('%s', [1]) and
        // Format('%f', [1]) fail as in Delphi; a variable converts
        const bool isFloat = constant ? arg.type() == PValue::Double : arg.isNumeric();
        const bool isText = !constant || arg.type() == PValue::String;
        QString piece;
        switch (type.unicode()) {
        case 'd':
        case 'u': {
            if (arg.type() != PValue::Int && arg.type() != PValue::Bool)
                bad();
            // Bool arguments print as integers. The precision pads the digits and not the sign:
            // precision 4 with -7 gives "-0007".
            qint64 v = arg.toInt();
            piece = QString::number(std::llabs(v));
            if (prec > piece.size()) {
                in.checkString(prec);
                piece = piece.rightJustified(int(prec), QLatin1Char('0'));
            }
            if (v < 0)
                piece.prepend(QLatin1Char('-'));
            break;
        }
        case 'x':
            if (arg.type() != PValue::Int)
                bad();
            // Negative values print as their 64-bit two's complement, so -1 gives sixteen 'F's.
            piece = QString::number(quint64(arg.rawInt()), 16).toUpper();
            if (prec > piece.size()) {
                in.checkString(prec);
                piece = piece.rightJustified(int(prec), QLatin1Char('0'));
            }
            break;
        case 'f':
        case 'n':
        case 'm':
            if (!isFloat)
                bad();
            // Without a precision, 2 decimals are used. 'n' and 'm' add thousands grouping and 'f'
            // does not; the precision is capped at 18.
            piece = fixed(arg.toDouble(), prec < 0 ? 2 : int(std::min<qint64>(prec, 18)), type != QLatin1Char('f'));
            break;
        case 'e':
            if (!isFloat)
                bad();
            // The default is 15 significant digits, and the precision is clamped to 1..18.
            piece = scientific(arg.toDouble(), prec < 0 ? 15 : int(std::clamp<qint64>(prec, 1, 18)));
            break;
        case 'g':
            if (!isFloat)
                bad();
            // Without a precision, the output matches FloatToStr.
            piece = prec < 0 ? floatToStr(arg.toDouble())
                             : QString::number(arg.toDouble(), 'G', int(std::clamp<qint64>(prec, 1, 18)));
            break;
        case 's':
            if (!isText)
                bad();
            piece = arg.toString();
            // For strings, the precision cuts the text to at most that many characters.
            if (prec >= 0)
                piece = piece.left(prec);
            break;
        case 'p':
            // The value is printed as hex, at least 8 digits wide.
            piece = QString::number(quint64(arg.toInt()), 16).toUpper().rightJustified(8, QLatin1Char('0'));
            break;
        default:
            bad();
        }
        // The width pads with spaces, aligning right unless '-' was given.
        if (width > piece.size()) {
            in.checkString(width);
            piece = left ? piece.leftJustified(int(width)) : piece.rightJustified(int(width));
        }
        out += piece;
        // Checked after every piece, so the growing result never passes the string limit.
        in.checkString(out.size());
    }
    return out;
}

double fromDateTime(const QDateTime &dt)
{
    // Before the epoch, the time of day is subtracted rather than added: day -1 at 06:00 is -1.25.
    // toDateTime reverses this with fabs.
    const qint64 days = epoch().daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

QDateTime toDateTime(double d)
{
    // Values that are not finite or lie beyond 3e6 days from the epoch are read as 0, which is the
    // epoch itself.
    if (!std::isfinite(d) || std::fabs(d) > 3e6)
        d = 0;
    const double whole = std::trunc(d);
    const double frac = std::fabs(d - whole);
    // Rounding can reach a whole day: a fraction of 0.9999999999 rounds to 86400000 ms, which is
    // held at the day's last millisecond instead of rolling into the next day.
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    if (ms >= 86400000)
        ms = 86399999;
    return QDateTime(epoch().addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString dateToStr(double d)
{
    return toDateTime(d).date().toString(QStringLiteral("dd.MM.yyyy"));
}

QString timeToStr(double d)
{
    return toDateTime(d).time().toString(QStringLiteral("HH:mm:ss"));
}

QString dateTimeToStr(double d)
{
    const QDateTime dt = toDateTime(d);
    // At exact midnight only the date is shown.
    if (dt.time().msecsSinceStartOfDay() == 0)
        return dateToStr(d);
    return dateToStr(d) + QLatin1Char(' ') + timeToStr(d);
}

bool strToDate(const QString &text, double &out)
{
    // In the day.month.year form, two-digit years pivot at 50: "1.2.49" is 2049 and "1.2.50" is
    // 1950. Three- and four-digit years are taken as written. The result is always a whole day.
    static const QRegularExpression german(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2,4})\\s*$"));
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    int y = 0, m = 0, d = 0;
    QRegularExpressionMatch mt = german.match(text);
    if (mt.hasMatch()) {
        d = mt.captured(1).toInt();
        m = mt.captured(2).toInt();
        y = mt.captured(3).toInt();
        if (mt.captured(3).size() <= 2)
            y += y < 50 ? 2000 : 1900;
    } else {
        mt = iso.match(text);
        if (!mt.hasMatch())
            return false;
        y = mt.captured(1).toInt();
        m = mt.captured(2).toInt();
        d = mt.captured(3).toInt();
    }
    const QDate date(y, m, d);
    // Impossible dates such as 31.02.2020 return false and leave out unchanged.
    if (!date.isValid())
        return false;
    out = double(epoch().daysTo(date));
    return true;
}

QString formatDateTime(const QString &fmt, double value)
{
    const QDateTime dt = toDateTime(value);
    const QDate date = dt.date();
    const QTime time = dt.time();
    QString out;
    bool lastWasHour = false;
    auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    // Each step takes a run of one letter, compared case-insensitively, and the run's length picks
    // the form: "dd" gives two digits and "dddd" gives the full weekday name.
    for (int i = 0; i < fmt.size();) {
        const QChar c = fmt.at(i);
        const QChar lc = c.toLower();
        int run = 1;
        while (i + run < fmt.size() && fmt.at(i + run).toLower() == lc)
            ++run;
        // Quoted text is copied without its quotes; an unclosed quote runs to the end of the
        // format.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = fmt.indexOf(c, i + 1);
            out += fmt.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? int(fmt.size()) : end + 1;
            continue;
        }
        switch (lc.unicode()) {
        case 'y':
            // One or two 'y's give the last two digits of the year; three or more give at least
            // four digits.
            out += run <= 2 ? two(date.year() % 100) : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
            break;
        case 'm':
            // An 'm' run of one or two right after an hour means minutes, as in "hh:mm"; ':' and '
            // ' between them keep that reading. Otherwise "mmm" gives the month's first three
            // letters and "mmmm" the full German month name.
            if (lastWasHour && run <= 2) {
                out += run == 2 ? two(time.minute()) : QString::number(time.minute());
            } else if (run >= 4) {
                out += QString::fromUtf8(germanMonths[date.month() - 1]);
            } else if (run == 3) {
                out += QString::fromUtf8(germanMonths[date.month() - 1]).left(3);
            } else {
                out += run == 2 ? two(date.month()) : QString::number(date.month());
            }
            break;
        // "ddd" gives the weekday's first two letters. dayOfWeek is 1 for Monday to 7 for Sunday,
        // so %7 maps Sunday to index 0 of germanDays.
        case 'd':
            if (run >= 4)
                out += QString::fromLatin1(germanDays[date.dayOfWeek() % 7]);
            else if (run == 3)
                out += QString::fromLatin1(germanDays[date.dayOfWeek() % 7]).left(2);
            else
                out += run == 2 ? two(date.day()) : QString::number(date.day());
            break;
        case 'h':
            out += run >= 2 ? two(time.hour()) : QString::number(time.hour());
            break;
        case 'n':
            out += run >= 2 ? two(time.minute()) : QString::number(time.minute());
            break;
        case 's':
            out += run >= 2 ? two(time.second()) : QString::number(time.second());
            break;
        case 'z':
            // "zzz" pads the milliseconds to three digits; one or two 'z's print them unpadded.
            out += run >= 3 ? QString::number(time.msec()).rightJustified(3, QLatin1Char('0')) : QString::number(time.msec());
            break;
        case 'c':
            out += dateTimeToStr(value);
            break;
        case '/':
            // '/' stands for the date separator, which is always '.'.
            out += QLatin1Char('.');
            break;
        default:
            // Any other character is copied together with its whole run.
            out += fmt.mid(i, run);
            break;
        }
        if (lc == QLatin1Char('h'))
            lastWasHour = true;
        else if (lc != QLatin1Char(':') && lc != QLatin1Char(' '))
            lastWasHour = false;
        i += run;
    }
    return out;
}

} // namespace PascalFormatting
