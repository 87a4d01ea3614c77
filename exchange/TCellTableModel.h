#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// A grid of text cells for the import and loan windows: rows of strings,
// optional column titles, and a number of leading rows drawn like a header
// (the import's field-mapping row). Rows may be shorter than the column
// count; missing cells read as empty text.
class TCellTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TCellTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString &text);
    const QStringList &Row(int row) const { return m_rows.at(row); }

    // Replaces every row; the column count becomes columns (at least the
    // widest row).
    void SetRows(QList<QStringList> rows, int columns);
    void SetTitles(const QStringList &titles);
    void InsertRow(int row, const QStringList &cells = {});
    void RemoveRow(int row);
    void Clear();

    // Leading rows drawn like a header.
    void SetFixedRows(int rows);
    void SetEditable(bool editable) { m_editable = editable; }

private:
    QList<QStringList> m_rows;
    QStringList m_titles;
    int m_columns = 0;
    int m_fixedRows = 0;
    bool m_editable = false;
};
