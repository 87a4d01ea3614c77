#pragma once
#include "DefaultColumns.h"
#include "core/FieldTables.h"
#include "core/TMovieList.h"
#include "window/grid/TListGrid.h"

#include <gtest/gtest.h>

// A small catalogue in a list grid with the default column arrangement, for
// the index bar and the search box.
class FilterBarFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        columns = defaultColumns();
        grid.SetColumns(&columns);
        grid.SetupColumns();
        grid.SetMovieList(&list);
    }

    TMovie *addFilm(int number, const QString &title, int fsk = 0)
    {
        TMovie *m = list.AddNew();
        m->Nummer = number;
        m->SetTitel(title);
        m->FSK = fsk;
        return m;
    }

    // Titles of the shown rows, sorted, so the checks do not depend on the
    // grid's order.
    QStringList shownTitles() const
    {
        QStringList titles;
        const int column = grid.ColumnOf(QStringLiteral("Titel"));
        for (int row = 1; row <= grid.FilmRowCount(); ++row)
            titles.append(grid.Cells(column, row));
        titles.sort();
        return titles;
    }

    static QStringList sorted(QStringList titles)
    {
        titles.sort();
        return titles;
    }

    TMovieList list;
    TColumnModel columns;
    TListGrid grid;
};
