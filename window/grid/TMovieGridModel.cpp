/*
 * Serves the list grid's cells from the films captured at the last Refill. MovieAt bounds-checks a
 * row, and fieldCell turns a film and a column into either the film's own text or a text written
 * into the caller's buffer. CellView, CellText and CellField wrap fieldCell for painting, copying
 * and row scans, and the Qt model overrides answer through CellText. SortKeys builds one column's
 * keys through CellField and reuses them until a refill clears them or another column is asked
 * for. After the list changes, SetMovieList or Refill must run, because rows and sort keys follow
 * only a refill.
 */
#include "window/grid/TMovieGridModel.h"

#include "core/FieldTables.h"
#include "core/TMovieList.h"
#include "window/grid/GridText.h"

namespace {

// These are the grid columns whose cells fieldCell makes itself instead of passing the film's
// field through.
constexpr int CoverColumn = FieldColumnEntry(fieldCoverVorhanden);
constexpr int LoanDateColumn = FieldColumnEntry(fieldVerliehenSeit);
// The date that stands for "no date".
constexpr QStringView NoDate = u"30.12.1899";
constexpr QByteArrayView NoDateBytes = "30.12.1899";

} // namespace

TMovieGridModel::TMovieGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Titles beyond the default list come out empty, because QStringList::value gives a
    // default-constructed string for an index out of range.
    const QStringList &defaults = DefaultColumnTitles();
    for (int c = 0; c < ColumnCount; ++c)
        m_headers[c] = defaults.value(c);
}

void TMovieGridModel::SetMovieList(const TMovieList *list)
{
    // The same list again changes nothing; the caller refills when its
    // films changed. That spares a big catalogue a second sort per refill.
    if (list == m_list)
        return;
    m_list = list;
    Refill();
}

void TMovieGridModel::Refill()
{
    // Resetting around the swap tells attached views that every row and index is stale. Clearing
    // the sort keys here makes SortKeys rebuild them for the new rows, and a null list gives no
    // rows.
    beginResetModel();
    m_movies = m_list ? m_list->Movies() : QList<TMoviePtr>();
    m_sortKeys.Clear();
    endResetModel();
}

void TMovieGridModel::SetHeaderTexts(const std::array<QString, ColumnCount> &titles)
{
    m_headers = titles;
    // Announces all columns at once, so the horizontal header repaints every title.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

const TMovie *TMovieGridModel::MovieAt(int row) const
{
    if (row < 0 || row >= m_movies.size())
        return nullptr;
    return m_movies[row].get();
}

int TMovieGridModel::RowOf(const TMovie *movie) const
{
    // A linear scan by pointer identity, so its cost grows with the row count; a different object
    // with equal contents is not found.
    for (int row = 0; row < m_movies.size(); ++row) {
        if (m_movies[row].get() == movie)
            return row;
    }
    return -1;
}

QString TMovieGridModel::CellText(const TMovie &movie, int column)
{
    QString buffer;
    const QStringView view = CellView(movie, column, buffer);
    // When the view points into buffer, the buffer itself is returned; otherwise the film's text
    // is copied into a new string.
    return view.data() == buffer.constData() ? buffer : view.toString();
}

namespace {

// Inline, so that CellView keeps the field in registers on its way to a view.
inline TFieldText fieldCell(const TMovie &movie, int column, QString &buffer)
{
    // The cover column shows only whether PictureFile is set, written into buffer; an empty
    // PictureFile gives "nein".
    if (column == CoverColumn) {
        buffer = movie.PictureFile.isEmpty() ? QStringLiteral("nein") : QStringLiteral("ja");
        return TFieldText(QStringView(buffer));
    }
    const int field = ColumnFieldIndex(column);
    // The buffer is cleared so that a view into it does not show text from an earlier cell.
    if (field < 0) {
        buffer.clear();
        return {};
    }
    if (IsIntegerField(field)) {
        // The stored value unchanged, -1 included.
        buffer.setNum(movie.GetIntField(field));
        return TFieldText(QStringView(buffer));
    }
    const TFieldText text{movie.TextField(field)};
    // The no-date text is compared in whichever form the film keeps it, narrow bytes or UTF-16,
    // and is then shown as an empty cell.
    if (column == LoanDateColumn && (text.isNarrow() ? text.narrow() == NoDateBytes : text.wide() == NoDate))
        return {};
    return text;
}

} // namespace

// Every CellView and CellText path goes through fieldCell, so the cover, number and no-date rules
// hold alike for painting and copying.
QStringView TMovieGridModel::CellView(const TMovie &movie, int column, QString &buffer)
{
    return GridText::View(fieldCell(movie, column, buffer), buffer);
}

TFieldText TMovieGridModel::CellField(const TMovie &movie, int column, QString &buffer)
{
    return fieldCell(movie, column, buffer);
}

int TMovieGridModel::OwnTextField(int column)
{
    // The cover and loan-date columns are excluded because fieldCell rewrites their text, so a
    // direct scan of the film's field would not match the grid. Integer fields are excluded
    // because their text is made from a number.
    const int field = column == CoverColumn || column == LoanDateColumn ? -1 : ColumnFieldIndex(column);
    return field >= 0 && !IsIntegerField(field) ? field : -1;
}

TFieldText TMovieGridModel::CellField(int row, int column, QString &buffer) const
{
    const TMovie *movie = MovieAt(row);
    // A row outside the captured films gives an empty field and an empty buffer.
    if (!movie) {
        buffer.clear();
        return {};
    }
    return CellField(*movie, column, buffer);
}

QString TMovieGridModel::CellText(int row, int column) const
{
    const TMovie *movie = MovieAt(row);
    return movie ? CellText(*movie, column) : QString();
}

QStringView TMovieGridModel::CellView(int row, int column, QString &buffer) const
{
    const TMovie *movie = MovieAt(row);
    if (!movie) {
        buffer.clear();
        return buffer;
    }
    return CellView(*movie, column, buffer);
}

const TColumnSortKeys &TMovieGridModel::SortKeys(int column) const
{
    // Only one column's keys are kept, so alternating between two columns rebuilds the keys on
    // each switch. Each of the m_movies.size() rows is read through CellField.
    if (!m_sortKeys.IsBuilt() || m_sortKeys.Column() != column) {
        m_sortKeys.Build(column, ColumnSortKind(column), int(m_movies.size()),
                         [this, column](int row, QString &buffer) { return CellField(row, column, buffer); });
    }
    return m_sortKeys;
}

int TMovieGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table, so only the invalid root has children.
    return parent.isValid() ? 0 : int(m_movies.size());
}

int TMovieGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TMovieGridModel::data(const QModelIndex &index, int role) const
{
    // Only display text is given; other roles get an empty QVariant, and the view falls back to
    // its defaults.
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return CellText(index.row(), index.column());
}

QVariant TMovieGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < ColumnCount ? QVariant(m_headers[section]) : QVariant();
    // Vertical headers number rows from 1, so row 0 shows 1.
    return section + 1;
}

Qt::ItemFlags TMovieGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
