/*
 * Builds the list of mapping choices once (empty text, the field names, then "Cover"), turns a
 * chosen text back into a field index, and writes one CSV row's cells into a film by the indices
 * chosen for its columns.
 */
#include "exchange/ImportMapping.h"

#include "core/FieldTables.h"
#include "core/TMovie.h"

namespace {
const QString CoverChoice = QStringLiteral("Cover");
}

namespace ImportMapping {

const QStringList &Choices()
{
    static const QStringList choices = [] {
        QStringList list;
        list.append(QString());
        list.append(FieldNames());
        list.append(CoverChoice);
        return list;
    }();
    return choices;
}

int FieldOfChoice(const QString &choice)
{
    if (choice.isEmpty())
        return -1;
    if (choice == CoverChoice)
        return PictureFieldIndex;
    return FieldIndexOfStoredName(choice);
}

void ApplyRow(TMovie &movie, const QList<int> &fields, const QStringList &cells)
{
    for (int column = 0; column < fields.size(); ++column) {
        const int field = fields.at(column);
        if (field < 0)
            continue;
        // A row with fewer cells than mapped columns sets the fields of the missing columns from
        // empty text.
        movie.SetField(field, column < cells.size() ? cells.at(column) : QString());
    }
}

} // namespace ImportMapping
