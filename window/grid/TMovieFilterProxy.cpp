/*
 * Sorts and filters the grid model's rows through three arrays: m_order holds every source row in
 * sort order, m_shown the accepted ones in that order (proxy row to source row), and m_proxyRow
 * the way back, -1 for hidden rows. buildOrder and then buildShown rebuild them; relayout wraps
 * that in layout signals that carry persistent indexes to the new rows, while a source reset wraps
 * it in a model reset and drops every per-row cache. Which rows pass is kept in m_accepted and
 * comes from remembered searches, a narrowing pass over the rows shown so far, folded cells, or
 * for a single literal search the places where the literal first occurred.
 */
#include "window/grid/TMovieFilterProxy.h"

#include "window/grid/TMovieGridModel.h"

#include "core/ParallelWork.h"
#include "core/TMovie.h"

#include <algorithm>

TMovieFilterProxy::TMovieFilterProxy(QObject *parent)
    : QAbstractProxyModel(parent)
{
}

void TMovieFilterProxy::SetGridModel(TMovieGridModel *model)
{
    beginResetModel();
    // Signals of the old model would otherwise still drive this proxy.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    // The caches describe the old model's rows and must go before the new source is set.
    forgetRows();
    setSourceModel(model);
    // The model changes its rows only by a reset; the proxy follows it with
    // a reset of its own.
    if (model) {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &TMovieFilterProxy::sourceAboutToBeReset);
        connect(model, &QAbstractItemModel::modelReset, this, &TMovieFilterProxy::sourceReset);
        // Header changes pass through unchanged, as horizontal sections are the same in both
        // models.
        connect(model, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    }
    buildOrder();
    buildShown();
    endResetModel();
}

void TMovieFilterProxy::sourceAboutToBeReset()
{
    // The arrays are emptied inside the reset, so no view reads source rows that are being
    // replaced.
    beginResetModel();
    forgetRows();
}

void TMovieFilterProxy::sourceReset()
{
    // The current sort and conditions are applied to the new rows, so they come out sorted and
    // filtered like the old ones.
    buildOrder();
    buildShown();
    endResetModel();
}

void TMovieFilterProxy::ClearFilters()
{
    m_filters.clear();
    // The flags no longer match the conditions; with the switch off nothing shown changes, so no
    // relayout is needed.
    m_acceptedValid = false;
    if (m_active)
        relayout(false);
}

void TMovieFilterProxy::SetFilterActive(bool active)
{
    // An unchanged switch costs no relayout.
    if (m_active == active)
        return;
    m_active = active;
    relayout(false);
}

void TMovieFilterProxy::SetSingleFilter(int column, const QString &condition, bool caseSensitive)
{
    TFilterData next{column, TFilterCondition(condition, caseSensitive)};
    // A search text that grew by a keystroke can only take rows away: only
    // the rows shown so far need a test.
    const bool narrow = m_active && m_acceptedValid && m_filters.size() == 1 && m_filters.first().Column == column
                        && next.Condition.Narrows(m_filters.first().Condition);
    // narrow is worked out above before the old condition is dropped here, since it compares
    // against it.
    m_filters.clear();
    m_filters.append(std::move(next));
    m_active = true;
    // A remembered result for the same column and condition is copied instead of testing the rows;
    // without a model no rows are tested.
    if (m_model && !recall(column, m_filters.first().Condition)) {
        evaluate(narrow);
        // The fresh result is stored, so returning to this text later (say by deleting a
        // keystroke) needs no pass.
        m_remembered.Remember(column, m_filters.first().Condition, m_accepted);
    }
    relayout(false);
}

void TMovieFilterProxy::ForgetSearches()
{
    m_remembered.Clear();
    // The first-occurrence places go too, so the next literal search scans each text from its
    // start.
    m_firstAtValid = false;
}

bool TMovieFilterProxy::recall(int column, const TFilterCondition &condition)
{
    // Find is given the model's row count along with the column and condition.
    const std::vector<quint8> *accepted = m_remembered.Find(column, condition, size_t(m_model->rowCount()));
    if (!accepted)
        return false;
    m_accepted = *accepted;
    m_acceptedValid = true;
    // Recalled flags come without first-occurrence places, so the places left from another search
    // must not be used.
    m_firstAtValid = false;
    return true;
}

void TMovieFilterProxy::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    relayout(true);
}

void TMovieFilterProxy::relayout(bool resort)
{
    // VerticalSortHint tells views that only the order of rows changes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The persistent indexes (selection, current row) are held as source
    // rows while the mapping changes, and placed again afterwards.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<int, int>> sourceCells;
    sourceCells.reserve(size_t(before.size()));
    for (const QModelIndex &index : before) {
        // A persistent index beyond the shown rows maps to source row -1 and comes out invalid.
        const bool shown = index.isValid() && size_t(index.row()) < m_shown.size();
        sourceCells.emplace_back(shown ? m_shown[size_t(index.row())] : -1, index.column());
    }
    // Only a sort change rebuilds the order; a filter change reuses it.
    if (resort)
        buildOrder();
    buildShown();
    QModelIndexList after;
    after.reserve(before.size());
    for (const auto &[sourceRow, column] : sourceCells) {
        // A film the new filter hides has proxy row -1, so a selection on it is lost.
        const int row = sourceRow < 0 ? -1 : m_proxyRow[size_t(sourceRow)];
        after.append(row < 0 ? QModelIndex() : createIndex(row, column));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TMovieFilterProxy::buildOrder()
{
    const int rows = m_model ? m_model->rowCount() : 0;
    m_order.resize(size_t(rows));
    // An out-of-range sort column, such as -1, keeps source order, reversed when descending: three
    // rows give 2, 1, 0.
    if (m_sortColumn < 0 || m_sortColumn >= (m_model ? m_model->columnCount() : 0)) {
        for (int r = 0; r < rows; ++r)
            m_order[size_t(r)] = m_sortOrder == Qt::AscendingOrder ? r : rows - 1 - r;
        return;
    }
    // Ranks lie in 0..rows-1, so a counting sort places every row in one
    // pass; walking the source rows upwards keeps equal cells in source
    // order in both directions.
    const TColumnSortKeys &keys = m_model->SortKeys(m_sortColumn);
    // start[k + 1] first counts the rows going to place k, then the running sum turns it into the
    // first slot of place k. Ranks {1, 0, 1} ascending give start {0, 1, 3, 3} and order 1, 0, 2;
    // descending gives 0, 2, 1, ties in source order both times.
    std::vector<int> start(size_t(rows) + 1, 0);
    for (int r = 0; r < rows; ++r) {
        const int rank = keys.Rank(r);
        ++start[size_t(m_sortOrder == Qt::AscendingOrder ? rank : rows - 1 - rank) + 1];
    }
    for (int i = 0; i < rows; ++i)
        start[size_t(i) + 1] += start[size_t(i)];
    for (int r = 0; r < rows; ++r) {
        const int rank = keys.Rank(r);
        m_order[size_t(start[size_t(m_sortOrder == Qt::AscendingOrder ? rank : rows - 1 - rank)]++)] = r;
    }
}

void TMovieFilterProxy::buildShown()
{
    const size_t rows = m_order.size();
    m_proxyRow.assign(rows, -1);
    m_shown.clear();
    const bool filter = filtering();
    // The flags are tested again when they are stale or were made for a different row count.
    if (filter && (!m_acceptedValid || m_accepted.size() != rows))
        evaluate(false);
    // A quarter of the rows is only a first capacity while filtering.
    m_shown.reserve(filter ? rows / 4 : rows);
    for (const int r : m_order) {
        if (filter && !m_accepted[size_t(r)])
            continue;
        m_proxyRow[size_t(r)] = int(m_shown.size());
        m_shown.push_back(r);
    }
}

void TMovieFilterProxy::forgetRows()
{
    m_order.clear();
    m_shown.clear();
    m_proxyRow.clear();
    m_acceptedValid = false;
    m_firstAtValid = false;
    // Remembered results, folded cells and text windows all hold data of the old rows.
    m_remembered.Clear();
    m_folded.Clear();
    m_windows.Clear();
}

bool TMovieFilterProxy::accepts(int sourceRow, QString &buffer, QString &scratch) const
{
    for (const TFilterData &filter : m_filters) {
        // Folded cells are used only when the condition can match them and they hold this column
        // and row; otherwise the cell's text is read.
        if (filter.Condition.CanMatchFolded() && m_folded.Holds(filter.Column, sourceRow)) {
            if (!filter.Condition.MatchesCoded(m_folded.Cell(sourceRow)))
                return false;
        } else if (!filter.Condition.Matches(m_model->CellField(sourceRow, filter.Column, buffer), scratch)) {
            return false;
        }
    }
    return true;
}

void TMovieFilterProxy::evaluate(bool narrowOnly)
{
    const int rows = m_model->rowCount();
    for (const TFilterData &filter : m_filters) {
        // Only the column of the first condition that can match folded cells is folded.
        if (filter.Condition.CanMatchFolded()) {
            m_folded.Fold(*m_model, filter.Column);
            break;
        }
    }
    // Narrowing keeps the earlier flags only when they fit the row count; otherwise every row
    // starts accepted and is tested.
    if (!narrowOnly || m_accepted.size() != size_t(rows))
        m_accepted.assign(size_t(rows), 1);
    const int threads = ParallelWork::SliceCount(rows, 8192);
    constexpr int Chunk = 2048;
    QString literal;
    // The literal path serves one condition on a column that is not the folded one and that yields
    // a literal.
    if (m_filters.size() == 1 && m_filters.first().Column != m_folded.Column()
        && m_filters.first().Condition.ContainsLiteral(literal)) {
        const TFilterData &only = m_filters.first();
        // Narrowing implies the same column and case sensitivity.
        const qsizetype shift = narrowOnly && m_firstAtValid && m_firstAtColumn == only.Column
                                        && m_firstAt.size() == size_t(rows)
                                    ? literal.indexOf(m_firstAtLiteral)
                                    : -1;
        m_firstAt.resize(size_t(rows));
        // A negative field means the column has no own text of the film, and its cells are read
        // through CellField.
        const int field = TMovieGridModel::OwnTextField(only.Column);
        // The films' own texts of the column are searched through their
        // copied heads and find windows.
        if (field >= 0)
            m_windows.Prepare(only.Column, rows);
        const qsizetype literalSize = literal.size();
        ParallelWork::Chunks(rows, threads, Chunk, [&](int from, int to) {
            // Each piece has its own buffer, as CellField fills it.
            QString buffer;
            auto cellOf = [&](int row) {
                if (field < 0)
                    return m_model->CellField(row, only.Column, buffer);
                const TFieldText text{m_model->MovieAt(row)->TextField(field)};
                return text;
            };
            for (int row = from; row < to; ++row) {
                if (narrowOnly && !m_accepted[size_t(row)])
                    continue;
                // If the old literal "ab" first stood at 10 and the new one is "xab", indexOf
                // gives shift 1 and the search starts at 9. Without a usable shift it starts at 0.
                const qsizetype start = shift < 0 ? 0 : std::max<qsizetype>(0, m_firstAt[size_t(row)] - shift);
                const qsizetype at = field >= 0
                                         ? m_windows.Find(only.Condition, literalSize, row, start, shift == 0, cellOf)
                                         : only.Condition.IndexIn(cellOf(row), start);
                // Each piece writes only its own rows of both arrays, so pieces never write the
                // same element.
                m_accepted[size_t(row)] = at >= 0 ? 1 : 0;
                m_firstAt[size_t(row)] = int(at);
            }
        });
        // The places are tied to their column and literal, which the next narrowing checks.
        m_firstAtValid = true;
        m_firstAtColumn = only.Column;
        m_firstAtLiteral = literal;
        m_acceptedValid = true;
        return;
    }
    // The general path finds no places, so the next literal search cannot skip ahead.
    m_firstAtValid = false;
    // The conditions and the films are only read here, and each piece of
    // rows writes its own part of the result, so pieces run side by side.
    ParallelWork::Chunks(rows, threads, Chunk, [this, narrowOnly](int from, int to) {
        QString buffer, scratch;
        for (int row = from; row < to; ++row) {
            // Narrowing tests only rows accepted so far; rejected rows keep 0.
            if (!narrowOnly || m_accepted[size_t(row)])
                m_accepted[size_t(row)] = accepts(row, buffer, scratch) ? 1 : 0;
        }
    });
    m_acceptedValid = true;
}


QModelIndex TMovieFilterProxy::index(int row, int column, const QModelIndex &parent) const
{
    // The model is flat: any valid parent has no rows.
    if (parent.isValid() || row < 0 || size_t(row) >= m_shown.size() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex TMovieFilterProxy::parent(const QModelIndex &child) const
{
    Q_UNUSED(child);
    return {};
}

QModelIndex TMovieFilterProxy::sibling(int row, int column, const QModelIndex &idx) const
{
    // Only the validity of idx matters; the sibling is built from row and column alone.
    return idx.isValid() ? index(row, column) : QModelIndex();
}

int TMovieFilterProxy::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int TMovieFilterProxy::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_model ? 0 : m_model->columnCount();
}

bool TMovieFilterProxy::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_shown.empty();
}

QModelIndex TMovieFilterProxy::mapToSource(const QModelIndex &proxyIndex) const
{
    // Indexes older than the last layout change can point past the shown rows and give an invalid
    // source index.
    if (!proxyIndex.isValid() || !m_model || size_t(proxyIndex.row()) >= m_shown.size())
        return {};
    return m_model->index(m_shown[size_t(proxyIndex.row())], proxyIndex.column());
}

QModelIndex TMovieFilterProxy::mapFromSource(const QModelIndex &sourceIndex) const
{
    // Source rows beyond the back map, as while the arrays are emptied in a reset, map to nothing.
    if (!sourceIndex.isValid() || size_t(sourceIndex.row()) >= m_proxyRow.size())
        return {};
    const int row = m_proxyRow[size_t(sourceIndex.row())];
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

QVariant TMovieFilterProxy::data(const QModelIndex &index, int role) const
{
    const QModelIndex source = mapToSource(index);
    return source.isValid() ? m_model->data(source, role) : QVariant();
}

QVariant TMovieFilterProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_model)
        return {};
    if (orientation == Qt::Horizontal)
        return m_model->headerData(section, orientation, role);
    // Row headers name the source row, as they do without the proxy.
    if (section < 0 || size_t(section) >= m_shown.size())
        return {};
    // Vertical header section n names the source row shown at proxy row n.
    return m_model->headerData(m_shown[size_t(section)], orientation, role);
}
