/*
 * Holds a grid of text rows for a Qt item view: each row is a QStringList that may be shorter than
 * the column count, Cell reading missing cells as empty and SetCell padding a row before it
 * writes. Every change goes through Qt's reset, insert, remove or dataChanged notifications so
 * attached views follow. The first m_fixedRows rows are drawn bold on the palette's button brush.
 */
#include "exchange/TCellTableModel.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

TCellTableModel::TCellTableModel(QObject *parent) : QAbstractTableModel(parent) {}

int TCellTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TCellTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant TCellTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Cell takes the column first and the row second, the reverse of the index's order.
        return Cell(index.column(), index.row());
    case Qt::BackgroundRole:
        if (index.row() < m_fixedRows)
            return QApplication::palette().button();
        return {};
    case Qt::FontRole:
        if (index.row() < m_fixedRows) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

bool TCellTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    SetCell(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags TCellTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Cells are editable only after SetEditable(true).
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TCellTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // With titles set, sections past their end show empty; with none, the base class numbers the
    // sections.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && !m_titles.isEmpty())
        return section < m_titles.size() ? m_titles.at(section) : QString();
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString TCellTableModel::Cell(int column, int row) const
{
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    const QStringList &cells = m_rows.at(row);
    return column < cells.size() ? cells.at(column) : QString();
}

void TCellTableModel::SetCell(int column, int row, const QString &text)
{
    // Writes beyond the column count are dropped, so SetCell never widens the grid. A row of 2
    // cells written at column 4 gets empty cells 2 and 3 first.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns)
        return;
    QStringList &cells = m_rows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i);
}

void TCellTableModel::SetRows(QList<QStringList> rows, int columns)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_columns = columns;
    for (const QStringList &cells : std::as_const(m_rows))
        m_columns = qMax(m_columns, int(cells.size()));
    endResetModel();
}

void TCellTableModel::SetTitles(const QStringList &titles)
{
    m_titles = titles;
    // The count stays; only the header is told to repaint.
    if (m_columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

void TCellTableModel::InsertRow(int row, const QStringList &cells)
{
    // An out-of-range row is clamped: -1 inserts at the top, a row past the end appends.
    row = qBound(0, row, int(m_rows.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, cells);
    endInsertRows();
    // A row wider than the grid adds the missing columns after its insertion.
    if (cells.size() > m_columns) {
        beginInsertColumns(QModelIndex(), m_columns, int(cells.size()) - 1);
        m_columns = int(cells.size());
        endInsertColumns();
    }
}

void TCellTableModel::RemoveRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

// The column count is kept.
void TCellTableModel::Clear() { SetRows({}, m_columns); }

void TCellTableModel::SetFixedRows(int rows)
{
    m_fixedRows = rows;
    // Every cell is refreshed, since font and background depend on the row alone.
    if (!m_rows.isEmpty() && m_columns > 0)
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, m_columns - 1));
}
