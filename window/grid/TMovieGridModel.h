#pragma once
#include "core/TFieldText.h"
#include "core/TSettings.h"
#include "window/grid/TColumnSortKeys.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>

class TMovie;
class TMovieList;

// The open catalogue as the list grid shows it: one row per film in list
// order, the 51 columns of the column model (column = entry of
// DefaultColumnTitles). Cell texts are made when the view asks for them; the
// model holds no copy of the catalogue.
//
// The model shows the films the list held at the last Refill(): it keeps its
// own (shared, copy-on-write) references, so painting never reads a list that
// the window has changed or replaced meanwhile. After the list changes,
// Refill() makes the grid show the new state.
class TMovieGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TMovieGridModel(QObject *parent = nullptr);

    void SetMovieList(const TMovieList *list);
    const TMovieList *MovieList() const { return m_list; }
    // Shows the list's current films again (rows, cells, sort keys).
    void Refill();

    // Header texts of the columns, as the column set-up chose them.
    void SetHeaderTexts(const std::array<QString, ColumnCount> &titles);

    // The film of a row in list order as of the last refill (no lookup by
    // number); nullptr outside.
    const TMovie *MovieAt(int row) const;
    // The row of a film; -1 when it was not in the list at the last refill.
    int RowOf(const TMovie *movie) const;

    // The text of a cell as the grid shows it.
    QString CellText(int row, int column) const;
    // The same without a copy where the film holds the text itself; other
    // cells are written into buffer. Valid until the film or buffer changes.
    QStringView CellView(int row, int column, QString &buffer) const;
    static QString CellText(const TMovie &movie, int column);
    static QStringView CellView(const TMovie &movie, int column, QString &buffer);
    // The cell as the film keeps it (Windows-1252 bytes for most films), for
    // the code that runs over every row; cells the model makes (numbers,
    // the cover's "ja"/"nein") are written into buffer as UTF-16.
    TFieldText CellField(int row, int column, QString &buffer) const;
    static TFieldText CellField(const TMovie &movie, int column, QString &buffer);
    // The text field a column shows as the film holds it (so that a scan
    // over every row can ask the film directly); -1 for the other columns.
    static int OwnTextField(int column);

    // Sort keys of a column for all rows, made on first use after a refill.
    const TColumnSortKeys &SortKeys(int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const TMovieList *m_list = nullptr;
    QList<std::shared_ptr<TMovie>> m_movies;
    std::array<QString, ColumnCount> m_headers;
    mutable TColumnSortKeys m_sortKeys;
};
