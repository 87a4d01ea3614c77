#pragma once
#include <QString>
#include <QStringList>

// Small text routines shared by the windows. They keep no state.

// Splits text at the first occurrence of separator. When the separator is not
// there: with wholeIfMissing before = text and after = empty, otherwise
// before = empty and after = text.
void SplitAtSeparator(const QString &text, const QString &separator, QString &before,
                      bool wholeIfMissing, QString &after);

// Value of the run of digits 0..9 at the start of text (no sign, no blanks);
// defaultValue when there is none or it does not fit a 32-bit signed integer.
int LeadingNumber(const QString &text, int defaultValue);

// First index 0..lastIndex of table whose entry equals text exactly; -1 if none.
// lastIndex < 0 searches the whole table.
int IndexOfString(const QString &text, const QStringList &table, int lastIndex = -1);
// The same, ignoring the case of the letters A..Z only.
int IndexOfText(const QString &text, const QStringList &table, int lastIndex = -1);

// True when text begins with prefix exactly (an empty prefix always does).
bool StartsWith(const QString &prefix, const QString &text);

// A text usable as a file name: quotes become apostrophes, * / : < > \ | and
// the broken bar become '-', '?' becomes '.'. An empty text gives a number
// made from the millisecond clock, different on every call.
QString MakeSafeFileName(const QString &text);
