#include "window/grid/TMovieFilterProxy.h"

#include "window/grid/TMovieGridModel.h"

TMovieFilterProxy::TMovieFilterProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void TMovieFilterProxy::SetGridModel(TMovieGridModel *model)
{
    m_model = model;
    setSourceModel(model);
}

void TMovieFilterProxy::ClearFilters()
{
    m_filters.clear();
    if (m_active)
        refilter();
}

void TMovieFilterProxy::AddFilter(int column, const QString &condition, bool caseSensitive)
{
    m_filters.append({column, TFilterCondition(condition, caseSensitive)});
    if (m_active)
        refilter();
}

void TMovieFilterProxy::SetFilterActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    refilter();
}

void TMovieFilterProxy::SetSingleFilter(int column, const QString &condition, bool caseSensitive)
{
    m_filters.clear();
    m_filters.append({column, TFilterCondition(condition, caseSensitive)});
    m_active = true;
    refilter();
}

void TMovieFilterProxy::refilter()
{
    // A whole new mapping (one pass over the rows, then one sort of what is
    // left) is far cheaper on a big catalogue than the proxy's row-by-row
    // insertions and removals.
    invalidate();
}

bool TMovieFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_active || m_filters.isEmpty() || !m_model)
        return true;
    for (const TFilterData &filter : m_filters) {
        if (!filter.Condition.Matches(m_model->CellView(sourceRow, filter.Column, m_cellBuffer)))
            return false;
    }
    return true;
}

bool TMovieFilterProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!m_model)
        return QSortFilterProxyModel::lessThan(left, right);
    return m_model->SortKeys(left.column()).Compare(left.row(), right.row()) < 0;
}
