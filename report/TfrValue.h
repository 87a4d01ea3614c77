#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

// One value of a report expression. Hosts hand the engine mostly texts (a
// film's length is "120" or "120 Min."), so every operation that wants a
// number reads it from a text by one rule, ReadNumber; an empty value stays
// empty through arithmetic instead of turning into 0.
class TfrValue
{
public:
    enum class Type { Empty, Number, Text, Date, Time, DateTime, Bool };

    TfrValue() = default;
    static TfrValue FromNumber(double v);
    static TfrValue FromText(const QString &v);
    static TfrValue FromBool(bool v);
    static TfrValue FromDate(const QDate &v);
    static TfrValue FromTime(const QTime &v);
    static TfrValue FromDateTime(const QDateTime &v);
    // A host's answer: strings stay texts, numbers numbers, dates dates.
    static TfrValue FromVariant(const QVariant &v);

    Type type() const { return m_type; }
    bool IsEmpty() const { return m_type == Type::Empty || (m_type == Type::Text && m_text.isEmpty()); }
    bool IsDateLike() const { return m_type == Type::Date || m_type == Type::Time || m_type == Type::DateTime; }

    // The number of the value: a number itself, a Bool as 1/0, a text by
    // ReadNumber (leading number); false when there is none.
    bool ToNumber(double &out) const;
    // Like ToNumber, but a text must be a number as a whole (blanks around
    // allowed): used where a text could be a number or just text (+, =).
    bool ToWholeNumber(double &out) const;
    bool ToDateTime(QDateTime &out) const;
    // A date, a time, or a text that is a date as a whole ("31.12.2024").
    bool IsDate() const;
    // true, a number other than 0, a text other than "" and "0", any date.
    bool ToBool() const;
    // Plain text: integers without separators, other numbers with a decimal
    // comma, dates as dd.MM.yyyy, times as hh:mm:ss, Bool as 1/0.
    QString ToText() const;

    // The order of comparisons and of sorting, negative, 0 or positive as a
    // comes before, with or after b: numbers (texts that are a number as a
    // whole count) as numbers, dates as dates when either side is a date,
    // everything else as text by CompareText.
    static int Compare(const TfrValue &a, const TfrValue &b);
    // The program's alphabetical order (TTextCollation: Ä beside A, case
    // only as a tie-break); 0 only for equal texts.
    static int CompareText(const QString &a, const QString &b);

    // Reads a number written the German way or plainly, from the start of
    // text (blanks before it skipped, anything after it ignored): "1.234" is
    // 1234, "1.234,5" and "1234,5" are 1234.5, "1.5" is 1.5, "120 Min." is
    // 120, "-3" is -3. A '.' followed by exactly three digits (and no further
    // digit) groups thousands; any other '.' or ',' is the decimal point.
    // Returns false when the text does not start with a number; *used gets
    // the number of characters read (blanks included).
    static bool ReadNumber(const QString &text, double &out, int *used = nullptr);
    // A date or date and time written as dd.MM.yyyy[ hh:mm[:ss]] or ISO.
    static bool ReadDateTime(const QString &text, QDateTime &out, bool *hasTime = nullptr);

    // Formats in the notation template authors know: '#' an optional digit,
    // '0' a required one, ',' anywhere left of the point turns on thousands
    // groups ('.'), '.' the decimal point (printed ','); text before and
    // after the pattern is copied. "#,##0.00" gives "1.234,50".
    static QString FormatFloat(const QString &format, double v);
    // Date and time letters: d dd ddd dddd, m mm mmm mmmm (month),
    // yy yyyy, h hh, n nn (minutes), s ss; text in '"' or '\'' is copied.
    // German month and day names.
    static QString FormatDateTime(const QString &format, const QDateTime &v);

private:
    Type m_type = Type::Empty;
    double m_number = 0;
    QString m_text;
    QDateTime m_dateTime;
};
