#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class TMovie;

// The CSV import's column mapping: which film field a CSV column fills.
namespace ImportMapping {

// The choices of a mapping cell, in order: the empty text (no field), the
// 51 field names in field order, and "Cover" (the cover file name).
const QStringList &Choices();

// The field a choice stands for: 0..50, PictureFieldIndex for "Cover", -1
// for the empty text or an unknown text.
int FieldOfChoice(const QString &choice);

// Sets a row's cells into a film; fields[i] is the field of column i (-1:
// none). Columns go from left to right, so of two columns mapped to the same
// field the right one wins. Integer fields take the text's integer value, 0
// when it is no number.
void ApplyRow(TMovie &movie, const QList<int> &fields, const QStringList &cells);

} // namespace ImportMapping
