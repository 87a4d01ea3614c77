/*
 * A QTableView over a TMovieGridModel seen through a TMovieFilterProxy. It translates between the
 * caller's numbering (row 0 the header, rows from 1, visual grid columns) and the proxy's 0-based
 * rows and the model's logical entries. The sort state lives here as a logical entry and an order,
 * and applySort pushes both to the proxy and the header's indicator. Header moves and resizes made
 * by the user are written back into the column model, except while SetupColumns runs, which
 * m_settingUp marks.
 */
#include "window/grid/TListGrid.h"

#include "core/TMovieList.h"
#include "window/grid/TGridItemDelegate.h"
#include "window/grid/TMovieFilterProxy.h"
#include "window/grid/TMovieGridModel.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace {

constexpr int DefaultRowHeight = 19;

} // namespace

TListGrid::TListGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new TMovieGridModel(this))
    , m_proxy(new TMovieFilterProxy(this))
{
    // The proxy gets its source before the view gets the proxy, so the view's first rows already
    // come sorted and filtered.
    m_proxy->SetGridModel(m_model);
    setModel(m_proxy);
    setItemDelegate(new TGridItemDelegate(this));

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setStyleSheet(QStringLiteral("QTableView { gridline-color: silver; }"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);

    QHeaderView *header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setMinimumSectionSize(1);
    header->setHighlightSections(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::sectionClicked, this, &TListGrid::headerClicked);
    connect(header, &QHeaderView::sectionMoved, this, &TListGrid::sectionMoved);
    connect(header, &QHeaderView::sectionResized, this, &TListGrid::sectionResized);
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint &pos) {
        emit RightClickCell(0, header->visualIndexAt(pos.x()));
    });
    // Starts sorted by entry 0 ascending, so the proxy's order and the header's indicator agree
    // from the start.
    applySort();
}

void TListGrid::SetMovieList(const TMovieList *list)
{
    m_model->SetMovieList(list);
}

const TMovieList *TListGrid::MovieList() const
{
    return m_model->MovieList();
}

void TListGrid::SetColumns(TColumnModel *columns)
{
    m_columns = columns;
}

void TListGrid::SetupColumns()
{
    if (!m_columns)
        return;
    const TColumnLayout layout = ::SetupColumns(*m_columns);
    // Keeps sectionMoved and sectionResized from writing the moves and resizes made below back
    // into the column model.
    m_settingUp = true;
    QHeaderView *header = horizontalHeader();
    // Placing columns from left to right: moving a section to position j shifts only positions j
    // and beyond, so the positions already placed stay put. With EntryAt {2, 0, 1}, entry 2 moves
    // from 2 to 0, giving 2, 0, 1, and no more moves follow.
    for (int j = 0; j < ColumnCount; ++j) {
        const int logical = layout.EntryAt[j];
        const int from = header->visualIndex(logical);
        if (from != j)
            header->moveSection(from, j);
    }
    for (int entry = 0; entry < ColumnCount; ++entry) {
        const int width = layout.Width[entry];
        // A width of zero or less hides the entry; only positive widths are applied.
        header->setSectionHidden(entry, width <= 0);
        if (width > 0)
            header->resizeSection(entry, width);
    }
    m_model->SetHeaderTexts(layout.Header);
    m_settingUp = false;
}

QString TListGrid::FillGrid()
{
    // The proxy keeps its sort column and filter through the model's reset,
    // so the new rows come out sorted and filtered as before.
    m_model->Refill();
    const TMovieList *list = m_model->MovieList();
    // Without a list the totals are those of an empty TGridTotals.
    m_totalsCaption = list ? TGridTotals::Of(*list).Caption() : TGridTotals().Caption();
    emit TotalsChanged(m_totalsCaption);
    return m_totalsCaption;
}

int TListGrid::ColumnOf(const QString &title) const
{
    if (m_columns)
        return ::ColumnOf(*m_columns, title);
    // Without a column model, the default title's entry is mapped to where it is shown; an unknown
    // title gives grid column 0.
    const int entry = ColumnEntryOfTitle(title);
    return entry < 0 ? 0 : horizontalHeader()->visualIndex(entry);
}

int TListGrid::entryAt(int gridColumn) const
{
    // logicalIndex answers -1 for a grid column out of range, which callers treat as no entry.
    return horizontalHeader()->logicalIndex(gridColumn);
}

void TListGrid::ApplyFilter(const QString &title, const QString &condition)
{
    // Switching the filter off, replacing its condition and switching it on
    // again, with one pass over the rows.
    const int entry = entryAt(ColumnOf(title));
    // A title whose column cannot be found filters entry 0.
    m_proxy->SetSingleFilter(entry < 0 ? 0 : entry, condition);
}

void TListGrid::ClearFilter()
{
    m_proxy->ClearFilters();
    // With no conditions left the proxy shows every row even with the switch on, and the switch is
    // already on for the next condition.
    m_proxy->SetFilterActive(true);
}

void TListGrid::SetFilterActive(bool active)
{
    m_proxy->SetFilterActive(active);
}

bool TListGrid::FilterActive() const
{
    return m_proxy->FilterActive();
}

int TListGrid::FilmRowCount() const
{
    return m_proxy->rowCount();
}

QString TListGrid::Cells(int gridColumn, int row) const
{
    const int entry = entryAt(gridColumn);
    if (entry < 0)
        return {};
    // Row 0 reads the header text of the logical entry from the model.
    if (row == 0)
        return m_model->headerData(entry, Qt::Horizontal).toString();
    // Row n is proxy row n-1; the text comes from the source row that proxy row shows, so row 1
    // reads proxy row 0.
    const QModelIndex index = m_proxy->index(row - 1, entry);
    if (!index.isValid())
        return {};
    return m_model->CellText(m_proxy->mapToSource(index).row(), entry);
}

TMovie *TListGrid::MovieOfRow(int row) const
{
    const TMovieList *list = m_model->MovieList();
    if (!list || row < 1)
        return nullptr;
    // Column 0 only serves to reach the row; the film is the same in every column.
    const QModelIndex index = m_proxy->index(row - 1, 0);
    if (!index.isValid())
        return nullptr;
    const TMovie *shown = m_model->MovieAt(m_proxy->mapToSource(index).row());
    // The grid keeps its own references until the next FillGrid; a film
    // taken out of the catalogue since then is no film of the catalogue.
    return list->IndexOf(shown) >= 0 ? const_cast<TMovie *>(shown) : nullptr;
}

int TListGrid::RowOfMovie(const TMovie *movie) const
{
    const int sourceRow = m_model->RowOf(movie);
    if (sourceRow < 0)
        return -1;
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(sourceRow, 0));
    // A film hidden by the filter has no proxy row and gives -1; a shown one gives its proxy row
    // plus one.
    return index.isValid() ? index.row() + 1 : -1;
}

int TListGrid::Row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void TListGrid::SelectRow(int row)
{
    if (row < 1 || row > m_proxy->rowCount())
        return;
    // The current column is kept; with no current index its column is -1, so column 0 is used.
    const QModelIndex index = m_proxy->index(row - 1, qMax(0, currentIndex().column()));
    setCurrentIndex(index);
    selectRow(row - 1);
}

void TListGrid::SetSelectionFrame(bool on)
{
    m_selectionFrame = on;
    // Switching the frame off also drops the selection; switching it on leaves the selection as it
    // is.
    if (!on)
        clearSelection();
}

int TListGrid::SortColumn() const
{
    // The sort is kept as a logical entry and reported as the grid column it is shown in.
    return horizontalHeader()->visualIndex(m_sortEntry);
}

void TListGrid::ClickSort(int gridColumn)
{
    const int entry = entryAt(gridColumn);
    if (entry < 0)
        return;
    // With fewer than two shown rows the sort state stays; applySort still runs and applies the
    // current sort again. A second click on the same column with rows turns ascending into
    // descending.
    if (m_proxy->rowCount() >= 2) {
        if (entry == m_sortEntry) {
            m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        } else {
            m_sortEntry = entry;
            m_sortOrder = Qt::AscendingOrder;
        }
    }
    applySort();
}

void TListGrid::applySort()
{
    m_proxy->sort(m_sortEntry, m_sortOrder);
    horizontalHeader()->setSortIndicator(m_sortEntry, m_sortOrder);
}

void TListGrid::headerClicked(int logical)
{
    // The header reports logical sections; ClickSort and ClickCell take grid columns.
    const int gridColumn = horizontalHeader()->visualIndex(logical);
    ClickSort(gridColumn);
    emit ClickCell(0, gridColumn);
}

void TListGrid::sectionMoved(int logical, int oldVisual, int newVisual)
{
    if (m_settingUp || !m_columns)
        return;
    // The column model takes the move in grid columns; ColumnsChanged tells listeners it changed.
    asgListeColumnMoved(*m_columns, oldVisual, newVisual);
    emit ColumnsChanged();
}

void TListGrid::sectionResized(int logical, int oldSize, int newSize)
{
    if (m_settingUp || !m_columns)
        return;
    QHeaderView *header = horizontalHeader();
    // The column model reads each grid column's width through this callback; hidden or unknown
    // columns report 0.
    asgListeEndColumnSize(*m_columns, [header](int gridColumn) {
        const int entry = header->logicalIndex(gridColumn);
        return entry < 0 || header->isSectionHidden(entry) ? 0 : header->sectionSize(entry);
    });
    emit ColumnsChanged();
}

void TListGrid::mousePressEvent(QMouseEvent *event)
{
    // Row and column are found before the base handler runs: -1 for both when the pointer is over
    // no cell.
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() + 1 : -1;
    const int column = index.isValid() ? horizontalHeader()->visualIndex(index.column()) : -1;
    // A right click selects the film row under the pointer and is not passed to QTableView; it is
    // reported also over no row.
    if (event->button() == Qt::RightButton) {
        if (row >= 1) {
            SelectRow(row);
            SetSelectionFrame(true);
        }
        emit RightClickCell(row, column);
        event->accept();
        return;
    }
    // The base handler runs first, so current index and selection are updated before the signals
    // go out.
    QTableView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // GridClick follows every left click, ClickCell only a click on a film row.
    emit GridClick(row, column);
    if (row >= 1) {
        SetSelectionFrame(true);
        emit ClickCell(row, column);
    }
}

void TListGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The row is 1-based and the column a grid column, as in the other click signals.
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        emit DblClickCell(index.row() + 1, horizontalHeader()->visualIndex(index.column()));
}
