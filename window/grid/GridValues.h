#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Reading the values that list-grid cells hold: numbers, dates and running
// times. The grid's sorting and its filter share these readers, so a cell
// that counts as a number or a date counts as one everywhere.
//
// The catalogue keeps its dates and numbers in the German notation it was
// written with: day.month.year dates, ',' as decimal separator and '.'
// between groups of thousands.

namespace GridValues {

inline constexpr QChar DecimalSeparator = u',';
inline constexpr QChar ThousandSeparator = u'.';
inline constexpr QChar DateSeparator = u'.';

// A number such as "1984", "-3", "7,5" or "1.000.000"; blanks around it are
// allowed. Thousands separators only count between complete groups of three
// digits, so a date like "30.12.1899" is not taken for a number.
std::optional<double> ReadNumber(QStringView text);

// A date in the short date order day.month.year ("1.2.03", "30.12.1899"),
// as a Julian day number. Two-digit years fall into 1950..2049.
std::optional<qint64> ReadDate(QStringView text);

// A running time as whole milliseconds, or nothing when the text is none:
// ReadRunningTimeMs (core/RunningTime.h), the rule printed totals share. A
// text with ":" is a time of day "h:mm[:ss]" (hours 0..23); any other text is
// a number of minutes up to its first blank ("95", "95 min"), 0..1439.
std::optional<qint64> TryParseDurationMs(QStringView text);

} // namespace GridValues
