#pragma once
#include <QDate>
#include <QString>

// Dates held as film text fields ("Stand", "Verliehen seit") use the German
// short date format "dd.MM.yyyy". Catalogue files written on other machines
// may carry one-digit days and months or two-digit years, so reading is
// lenient in the same way the original date parser was.
namespace ShortDate {

// Day zero of the catalogue's date arithmetic; a date edit holding it shows
// "no date", and it is written as "30.12.1899".
QDate DayZero();

// Reads "d.M.yyyy", "d.M.yy" (years 00..49 -> 2000s, 50..99 -> 1900s) or
// "d.M" (current year). Surrounding blanks are ignored. An invalid QDate is
// returned for anything else, including impossible dates such as 31.02.
QDate Parse(const QString &text);

// Writes a date as "dd.MM.yyyy".
QString Format(const QDate &date);

} // namespace ShortDate
