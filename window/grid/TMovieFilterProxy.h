#pragma once
#include "window/grid/TFilterCondition.h"
#include "window/grid/TFoldedColumn.h"
#include "window/grid/TRememberedSearches.h"
#include "window/grid/TTextWindows.h"

#include <QAbstractProxyModel>
#include <QList>

#include <vector>

class TMovieGridModel;

// One condition of the grid's filter: the column (entry of the column model)
// whose cell is tested and the compiled condition.
struct TFilterData {
    int Column = 0;
    TFilterCondition Condition;
};

// Sorting and filtering of the list grid's rows over a TMovieGridModel.
//
// The filter is a list of conditions (all must hold) and a switch: while the
// switch is on, only rows that satisfy the conditions are shown. Conditions
// and the sort order stay in force when the source model is refilled, so new
// rows are filtered and sorted like the old ones.
//
// The proxy keeps every source row in sort order (ties in source order, in
// both directions) and shows the accepted ones by walking that order: a new
// filter costs one pass over the rows and no sort, and a sort is a counting
// sort over the column's ranks. Selection and current row follow their films
// through every filter or sort change; a refill of the source resets them.
class TMovieFilterProxy : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit TMovieFilterProxy(QObject *parent = nullptr);

    void SetGridModel(TMovieGridModel *model);
    TMovieGridModel *GridModel() const { return m_model; }

    // Removes all conditions.
    void ClearFilters();

    void SetFilterActive(bool active);
    // Replaces all conditions by one and switches the filter on, evaluating
    // the rows once.
    void SetSingleFilter(int column, const QString &condition, bool caseSensitive = false);
    bool FilterActive() const { return m_active; }
    // Drops the remembered results of earlier searches (as a refill does),
    // so the next search of a text tests the rows again.
    void ForgetSearches();

    // Sort column (entry of the column model; -1 keeps source order) and
    // direction.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int SortColumn() const { return m_sortColumn; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &idx) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Shows the rows anew after a change of the conditions or the sort,
    // keeping persistent indexes (selection, current row) on their films.
    void relayout(bool resort);
    void sourceAboutToBeReset();
    void sourceReset();
    // Every source row in sort order.
    void buildOrder();
    // The shown rows from the order and the filter.
    void buildShown();
    bool filtering() const { return m_active && !m_filters.isEmpty() && m_model; }
    // Tests every row against the conditions (only the rows accepted so far
    // when narrowOnly), in parallel slices on a big catalogue.
    void evaluate(bool narrowOnly);
    bool accepts(int sourceRow, QString &buffer, QString &scratch) const;
    void forgetRows();

    TMovieGridModel *m_model = nullptr;
    QList<TFilterData> m_filters;
    bool m_active = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // Source rows in sort order; the shown ones (proxy row -> source row);
    // and back (source row -> proxy row, -1 when hidden).
    std::vector<int> m_order;
    std::vector<int> m_shown;
    std::vector<int> m_proxyRow;
    // Whether each source row passes the conditions, worked out once per
    // change of the conditions or the rows.
    std::vector<quint8> m_accepted;
    bool m_acceptedValid = false;
    // The results of the last single conditions since the rows last
    // changed.
    TRememberedSearches m_remembered;
    // For a "*text*" search on a column that is not folded (the long
    // texts): where the literal first occurs in each accepted row. A longer
    // literal that holds the old one at index k can only occur from that
    // place minus k on, so typing on skips the text before it.
    std::vector<int> m_firstAt;
    bool m_firstAtValid = false;
    int m_firstAtColumn = -1;
    QString m_firstAtLiteral;
    bool recall(int column, const TFilterCondition &condition);
    // The cells of the column searched last that has short texts, folded
    // for the conditions that can match them so.
    TFoldedColumn m_folded;
    // Heads and find windows of the column of long texts searched last.
    TTextWindows m_windows;
};
