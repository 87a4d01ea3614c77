#pragma once
#include "window/grid/ColumnSetup.h"
#include "window/grid/GridTotals.h"

#include <QTableView>

class TMovie;
class TMovieList;
class TMovieGridModel;
class TMovieFilterProxy;

// The list grid of the main window: a table view over the open catalogue
// with the column model's 51 columns, sorting by a header click with each
// column's sort kind, and the filter of the index bar and the search box.
//
// Rows are numbered as the main window's handlers count them: 0 is the
// header, 1.. the shown films from top to bottom; -1 is no row. Columns are
// grid columns (0 = leftmost as shown).
class TListGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TListGrid(QWidget *parent = nullptr);

    // The open catalogue; the grid shows it from the next FillGrid. The grid
    // paints from its own references to the films, but MovieOfRow and
    // FillGrid read the list: set the new list (or nullptr) before the old
    // one is destroyed.
    void SetMovieList(const TMovieList *list);
    const TMovieList *MovieList() const;
    // The column model (the settings' Columns); moves and resizes are written
    // back into it at once. Must outlive the grid or be replaced.
    void SetColumns(TColumnModel *columns);

    // Rebuilds headers, places and widths from the column model and repairs
    // its positions.
    void SetupColumns();
    // Shows the list's films again, keeps the current sort and filter, and
    // answers the totals line (also sent as TotalsChanged).
    QString FillGrid();
    const QString &TotalsCaption() const { return m_totalsCaption; }

    // The grid column of a column given by its default title; 0 when the
    // title is not a default title.
    int ColumnOf(const QString &title) const;

    // The filter: one condition on the column of a default title (grid column
    // 0 for any other title), case ignored. ClearFilter shows every row.
    void ApplyFilter(const QString &title, const QString &condition);
    void ClearFilter();
    void SetFilterActive(bool active);
    bool FilterActive() const;

    // Shown film rows (without the header).
    int FilmRowCount() const;
    // Text of a cell; row 0 gives the header text.
    QString Cells(int gridColumn, int row) const;
    // The film a row shows, also when several films share its number;
    // nullptr for the header, an empty row or a film no longer in the list.
    TMovie *MovieOfRow(int row) const;
    // The row showing a film, -1 when it is not shown.
    int RowOfMovie(const TMovie *movie) const;

    // Current row (0 when none) and selecting a whole row.
    int Row() const;
    void SelectRow(int row);
    void SetSelectionFrame(bool on);
    bool SelectionFrame() const { return m_selectionFrame; }

    // Sorting as a header click does it: ascending for a new column, the
    // other way round for the same column; only with at least two rows.
    void ClickSort(int gridColumn);
    int SortColumn() const;
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    TMovieGridModel *GridModel() const { return m_model; }
    TMovieFilterProxy *Proxy() const { return m_proxy; }

signals:
    void ClickCell(int row, int column);
    void DblClickCell(int row, int column);
    // row -1: no row under the pointer; 0: the header.
    void RightClickCell(int row, int column);
    // Any left click; row and column -1 when the pointer is over no cell.
    void GridClick(int row, int column);
    void TotalsChanged(const QString &caption);
    // The column model was changed by a move or resize in the grid.
    void ColumnsChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int entryAt(int gridColumn) const;
    void headerClicked(int logical);
    void sectionMoved(int logical, int oldVisual, int newVisual);
    void sectionResized(int logical, int oldSize, int newSize);
    void applySort();

    TMovieGridModel *m_model;
    TMovieFilterProxy *m_proxy;
    TColumnModel *m_columns = nullptr;
    bool m_settingUp = false;
    bool m_selectionFrame = false;
    int m_sortEntry = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_totalsCaption;
};
