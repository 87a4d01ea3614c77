#include "window/grid/TMovieFilterProxy.h"

#include "window/grid/TMovieGridModel.h"

#include <algorithm>
#include <thread>

TMovieFilterProxy::TMovieFilterProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void TMovieFilterProxy::SetGridModel(TMovieGridModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    forgetRows();
    // The model changes its rows only by a reset; the rows are tested anew
    // when the proxy next asks.
    if (model)
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { forgetRows(); });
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
    TFilterData next{column, TFilterCondition(condition, caseSensitive)};
    // A search text that grew by a keystroke can only take rows away: only
    // the rows shown so far need a test.
    const bool narrow = m_active && m_acceptedValid && m_filters.size() == 1 && m_filters.first().Column == column
                        && next.Condition.Narrows(m_filters.first().Condition);
    m_filters.clear();
    m_filters.append(std::move(next));
    m_active = true;
    if (m_model)
        evaluate(narrow);
    invalidate();
}

void TMovieFilterProxy::refilter()
{
    m_acceptedValid = false;
    // A whole new mapping (one pass over the rows, then one sort of what is
    // left) is far cheaper on a big catalogue than the proxy's row-by-row
    // insertions and removals.
    invalidate();
}

void TMovieFilterProxy::forgetRows() const
{
    m_acceptedValid = false;
    m_foldedColumn = -1;
    m_foldedUsable = false;
    m_folded = QString();
    m_foldedEnd = {};
}

void TMovieFilterProxy::foldColumn(int column) const
{
    if (m_foldedColumn == column)
        return;
    constexpr qsizetype MaxFoldedChars = 16 << 20;
    m_foldedColumn = column;
    m_foldedUsable = false;
    m_folded = QString();
    m_foldedEnd = {};
    const int rows = m_model->rowCount();
    m_foldedEnd.reserve(size_t(rows));
    QString buffer;
    for (int row = 0; row < rows; ++row) {
        const QStringView cell = m_model->CellView(row, column, buffer);
        const qsizetype at = m_folded.size();
        if (at + cell.size() > MaxFoldedChars) {
            m_folded = QString();
            m_foldedEnd = {};
            return;
        }
        m_folded.resize(at + cell.size());
        char16_t *out = reinterpret_cast<char16_t *>(m_folded.data()) + at;
        for (qsizetype i = 0; i < cell.size(); ++i)
            out[i] = TFilterCondition::FoldChar(cell[i].unicode());
        m_foldedEnd.push_back(m_folded.size());
    }
    m_foldedUsable = true;
}

bool TMovieFilterProxy::accepts(int sourceRow, QString &buffer) const
{
    for (const TFilterData &filter : m_filters) {
        if (m_foldedUsable && filter.Column == m_foldedColumn && filter.Condition.CanMatchFolded()) {
            const qsizetype start = sourceRow == 0 ? 0 : m_foldedEnd[size_t(sourceRow - 1)];
            const QStringView cell = QStringView(m_folded).mid(start, m_foldedEnd[size_t(sourceRow)] - start);
            if (!filter.Condition.MatchesFolded(cell))
                return false;
        } else if (!filter.Condition.Matches(m_model->CellView(sourceRow, filter.Column, buffer))) {
            return false;
        }
    }
    return true;
}

void TMovieFilterProxy::evaluate(bool narrowOnly) const
{
    const int rows = m_model->rowCount();
    for (const TFilterData &filter : m_filters) {
        if (filter.Condition.CanMatchFolded()) {
            foldColumn(filter.Column);
            break;
        }
    }
    if (!narrowOnly || m_accepted.size() != size_t(rows))
        m_accepted.assign(size_t(rows), 1);
    // The conditions and the films are only read here, and each slice
    // writes its own part of the result, so slices run side by side.
    auto slice = [this, narrowOnly](int from, int to) {
        QString buffer;
        for (int row = from; row < to; ++row) {
            if (!narrowOnly || m_accepted[size_t(row)])
                m_accepted[size_t(row)] = accepts(row, buffer) ? 1 : 0;
        }
    };
    constexpr int RowsPerThread = 8192;
    const int threads = std::clamp(std::min(int(std::thread::hardware_concurrency()), rows / RowsPerThread), 1, 8);
    if (threads == 1) {
        slice(0, rows);
    } else {
        std::vector<std::thread> workers;
        workers.reserve(size_t(threads - 1));
        const int step = (rows + threads - 1) / threads;
        for (int t = 1; t < threads; ++t)
            workers.emplace_back(slice, t * step, std::min(rows, (t + 1) * step));
        slice(0, std::min(rows, step));
        for (std::thread &w : workers)
            w.join();
    }
    m_acceptedValid = true;
}

bool TMovieFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    Q_UNUSED(sourceParent);
    if (!m_active || m_filters.isEmpty() || !m_model)
        return true;
    if (!m_acceptedValid)
        evaluate(false);
    if (sourceRow >= 0 && size_t(sourceRow) < m_accepted.size())
        return m_accepted[size_t(sourceRow)] != 0;
    return accepts(sourceRow, m_cellBuffer);
}

bool TMovieFilterProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!m_model)
        return QSortFilterProxyModel::lessThan(left, right);
    return m_model->SortKeys(left.column()).Compare(left.row(), right.row()) < 0;
}
