#pragma once
#include "core/TFieldText.h"

#include <QString>
#include <QStringView>

// Windows-1252 tables for searching cells that a film keeps as bytes,
// without decoding them first. All tables are made from the decoder and
// from TFilterCondition::FoldChar, so a byte compares exactly as its
// character would.
//
// A "code" stands for a folded character in one byte: the folded copy of a
// column holds codes, half the size of folded UTF-16 and searchable a byte at
// a time. Every folded character that Windows-1252 holds is coded by its own
// byte; the few that it does not hold (the fold of 'µ') by the byte they come
// from.
namespace GridText {

// The character of every byte.
const char16_t *Chars();
// The folded character of every byte.
const char16_t *FoldedChars();
// The code of every byte's folded character, -1 when it has none.
const qint16 *ByteCodes();
// The code of the fold of every UTF-16 unit, -1 when it has none.
const qint16 *UnitCodes();
// The folded character each code stands for (the byte itself where no
// folded character has that code).
const char16_t *CodeChars();
// The code of a folded character, -1 when no code stands for it.
int CodeOf(char16_t folded);

// The cell as UTF-16: its characters where it holds them, else decoded into
// buffer. Valid until the film or buffer changes.
QStringView View(const TFieldText &cell, QString &buffer);

} // namespace GridText
