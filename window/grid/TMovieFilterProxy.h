#pragma once
#include "window/grid/TFilterCondition.h"

#include <QList>
#include <QSortFilterProxyModel>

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
class TMovieFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TMovieFilterProxy(QObject *parent = nullptr);

    void SetGridModel(TMovieGridModel *model);
    TMovieGridModel *GridModel() const { return m_model; }

    // Removes all conditions.
    void ClearFilters();
    // Adds a condition on a column; compiled once here.
    void AddFilter(int column, const QString &condition, bool caseSensitive = false);
    const QList<TFilterData> &Filters() const { return m_filters; }

    void SetFilterActive(bool active);
    // Replaces all conditions by one and switches the filter on, evaluating
    // the rows once.
    void SetSingleFilter(int column, const QString &condition, bool caseSensitive = false);
    bool FilterActive() const { return m_active; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void refilter();
    // Tests every row against the conditions (only the rows accepted so far
    // when narrowOnly), in parallel slices on a big catalogue.
    void evaluate(bool narrowOnly) const;
    bool accepts(int sourceRow, QString &buffer) const;
    // Makes the folded copy of a column's cells, unless it is there already
    // or would be too big.
    void foldColumn(int column) const;
    void forgetRows() const;

    TMovieGridModel *m_model = nullptr;
    QList<TFilterData> m_filters;
    bool m_active = false;
    // Whether each source row passes the conditions, worked out once per
    // change of the conditions or the rows, before the proxy asks row by row.
    mutable std::vector<quint8> m_accepted;
    mutable bool m_acceptedValid = false;
    // The cells of one column put through TFilterCondition::FoldChar, one
    // after another (row r ends at m_foldedEnd[r]): made on the first search
    // of the column after a refill, it spares every later keystroke the
    // folding and the walk through 100,000 films' memory. Only for columns
    // of short texts, the titles, names and the like.
    mutable int m_foldedColumn = -1;
    mutable bool m_foldedUsable = false;
    mutable QString m_folded;
    mutable std::vector<qsizetype> m_foldedEnd;
    mutable QString m_cellBuffer;
};
