/*
 * Builds the grid layout from the stored column model and keeps the model in step when columns are
 * moved, resized or looked up. SetupColumns runs two passes: the first keeps every valid,
 * unclaimed Pos with its stored title, and the second puts every other entry into the lowest free
 * grid column under its default title. The remaining functions then edit the same Pos and Width
 * fields that SetupColumns repaired.
 */
#include "window/grid/ColumnSetup.h"

#include "core/FieldTables.h"

namespace {

// Used only in the returned layout when every width is 0 or less; the model's own widths stay as
// they are.
constexpr int ShownNummerWidth = 30;
constexpr int ShownTitelWidth = 200;

bool validPos(int pos) { return pos >= 0 && pos < ColumnCount; }

} // namespace

TColumnLayout SetupColumns(TColumnModel &columns)
{
    TColumnLayout layout;
    // -1 marks a grid column no entry has reached; by the end every column holds an entry, since
    // each of the ColumnCount entries takes one distinct column.
    layout.EntryAt.fill(-1);
    // A grid column counts as taken once an entry is placed there, also when
    // that entry's title is empty; so two entries never share a column.
    std::array<bool, ColumnCount> taken{};

    for (int i = 0; i < ColumnCount; ++i) {
        TColumnSetting &c = columns[i];
        if (!validPos(c.Pos))
            continue;
        // A later entry claiming a taken column loses its Pos: if entries 2 and 5 both hold Pos 4,
        // entry 2 keeps it and entry 5 gets -1 for the second pass.
        if (taken[c.Pos]) {
            c.Pos = -1;
            continue;
        }
        taken[c.Pos] = true;
        layout.EntryAt[c.Pos] = i;
        layout.Header[i] = c.Title;
        layout.Width[i] = c.Width;
    }

    const QStringList &defaults = DefaultColumnTitles();
    int next = 0;
    for (int i = 0; i < ColumnCount; ++i) {
        TColumnSetting &c = columns[i];
        if (validPos(c.Pos) && layout.EntryAt[c.Pos] == i)
            continue;
        // The free columns number exactly the entries still unplaced, so next never runs past the
        // last grid column.
        while (taken[next])
            ++next;
        taken[next] = true;
        c.Pos = next;
        layout.EntryAt[next] = i;
        layout.Header[i] = defaults.value(i);
        layout.Width[i] = c.Width;
    }

    bool allHidden = true;
    // Widths of 0 or below are shown as 0; allHidden stays true only when no entry has a positive
    // width.
    for (int i = 0; i < ColumnCount; ++i) {
        if (layout.Width[i] > 0)
            allHidden = false;
        else
            layout.Width[i] = 0;
    }
    if (allHidden) {
        layout.Width[fieldNummer] = ShownNummerWidth;
        layout.Width[fieldTitel] = ShownTitelWidth;
    }
    return layout;
}

int ColumnOf(const TColumnModel &columns, const QString &title)
{
    const int entry = ColumnEntryOfTitle(title);
    // A title without a default entry, or an entry outside the model, falls back to grid column 0.
    if (entry < 0 || entry >= ColumnCount)
        return 0;
    return columns[entry].Pos;
}

void asgListeColumnMoved(TColumnModel &columns, int from, int to)
{
    // Example: from 1 to 3 puts the entry at 1 on 3 and moves those at 2 and 3 to 1 and 2; entries
    // outside that range keep their places.
    for (TColumnSetting &c : columns) {
        if (c.Pos == from)
            c.Pos = to;
        else if (from < to && from < c.Pos && c.Pos <= to)
            --c.Pos;
        else if (from > to && to <= c.Pos && c.Pos < from)
            ++c.Pos;
    }
}

void asgListeEndColumnSize(TColumnModel &columns, const std::function<int(int gridColumn)> &width)
{
    for (TColumnSetting &c : columns) {
        // Entries without a valid Pos keep their stored width.
        if (validPos(c.Pos))
            c.Width = width(c.Pos);
    }
}

TGridSortKind asgListeGetFormat(const TColumnModel &columns, int gridColumn)
{
    int entry = -1;
    // The loop does not stop at a match, so the last claiming entry wins; with no match
    // ColumnSortKind gets -1.
    for (int i = 0; i < ColumnCount; ++i) {
        if (columns[i].Pos == gridColumn)
            entry = i;
    }
    return ColumnSortKind(entry);
}
