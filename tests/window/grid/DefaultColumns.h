#pragma once
#include "core/FieldTables.h"
#include "window/grid/ColumnSetup.h"

// The grid's columns as a fresh program has them: every entry in its own
// place, 64 pixels wide.
inline TColumnModel defaultColumns()
{
    TColumnModel columns;
    for (int i = 0; i < ColumnCount; ++i)
        columns[i] = {DefaultColumnTitles()[i], i, 64};
    return columns;
}
