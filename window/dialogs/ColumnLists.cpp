/*
 * Maps between the column model and the editor's two title lists. Reading walks the grid positions
 * in order; writing gives every listed column a fresh position and width.
 */
#include "window/dialogs/ColumnLists.h"

int ColumnEntryOfTitle(const TColumnModel &columns, const QString &title)
{
    // Searching from the last index down makes the highest index win among equal Titles.
    for (int i = ColumnCount - 1; i >= 0; --i) {
        if (columns[i].Title == title)
            return i;
    }
    return -1;
}

void ColumnListsFromModel(const TColumnModel &columns, QStringList &available, QStringList &selected)
{
    available.clear();
    selected.clear();
    // The outer loop over positions gives grid order; the inner loop keeps entry order for equal
    // positions.
    for (int pos = 0; pos < ColumnCount; ++pos) {
        for (const TColumnSetting &c : columns) {
            if (c.Pos != pos)
                continue;
            if (c.Width < 1)
                available.append(c.Title);
            else
                selected.append(c.Title);
        }
    }
}

void ColumnListsToModel(TColumnModel &columns, const QStringList &selected, const QStringList &available)
{
    for (int i = 0; i < selected.size(); ++i) {
        const int entry = ColumnEntryOfTitle(columns, selected.at(i));
        if (entry < 0)
            continue;
        columns[entry].Pos = i;
        // Only 0 is replaced; a negative width stays and reads back as hidden.
        if (columns[entry].Width == 0)
            columns[entry].Width = 64;
    }
    for (int i = 0; i < available.size(); ++i) {
        const int entry = ColumnEntryOfTitle(columns, available.at(i));
        if (entry < 0)
            continue;
        // Example: with 3 shown items, the first hidden item gets position 3.
        columns[entry].Pos = int(selected.size()) + i;
        columns[entry].Width = 0;
    }
}
