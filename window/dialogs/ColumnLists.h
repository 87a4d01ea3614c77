#pragma once
#include "window/grid/ColumnSetup.h"

#include <QString>
#include <QStringList>

// The column editor's two lists of column titles against the column model.
// A list item names its column by the column's Title, not by its default
// title; of several columns with the same Title the one with the highest
// index is meant.

// The column-model entry an item text stands for; -1 when no Title matches.
int ColumnEntryOfTitle(const TColumnModel &columns, const QString &title);

// The titles of the hidden columns (width below 1) and of the shown ones,
// each in grid order (Pos 0..50, equal positions in entry order). Entries
// whose Pos lies outside 0..50 are in neither list.
void ColumnListsFromModel(const TColumnModel &columns, QStringList &available, QStringList &selected);

// Writes the lists back: the shown items take the grid positions from 0 in
// list order and keep their width (0 becomes 64); the hidden items follow
// with width 0.
void ColumnListsToModel(TColumnModel &columns, const QStringList &selected, const QStringList &available);
