/*
 * A three-column table for colour placeholders. SetRows gives each row a read-only name, an
 * editable value and a "..." button that emits EditButtonClick with the row's index. Value,
 * SetValue and Rows read and write the value column.
 */
#include "exchange/HtmlColorTable.h"

#include <QHeaderView>
#include <QToolButton>

namespace {
enum Column { NameColumn = 0, ValueColumn = 1, ButtonColumn = 2 };
}

HtmlColorTable::HtmlColorTable(QWidget *parent) : QTableWidget(0, 3, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("Platzhalter"), QStringLiteral("Farbe"), QString()});
    verticalHeader()->setVisible(false);
    // Rows as tall as the text, so the nine colours fit the panel at once.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(ValueColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(ButtonColumn, QHeaderView::Fixed);
    setColumnWidth(ButtonColumn, 24);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
}

void HtmlColorTable::SetRows(const QList<THtmlColorRow> &rows)
{
    // Clearing to zero rows first drops the old items and button widgets before the table is
    // rebuilt.
    setRowCount(0);
    setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        auto *name = new QTableWidgetItem(rows.at(i).Name);
        // Without ItemIsEditable the name cannot be changed, even though AllEditTriggers is set.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(i, NameColumn, name);
        setItem(i, ValueColumn, new QTableWidgetItem(rows.at(i).Value));
        auto *button = new QToolButton;
        button->setText(QStringLiteral("..."));
        button->setAutoRaise(true);
        // The row index is captured by value. Each SetRows rebuilds every button, so the indexes
        // stay matched to the rows.
        connect(button, &QToolButton::clicked, this, [this, i] { emit EditButtonClick(i); });
        setCellWidget(i, ButtonColumn, button);
    }
}

QList<THtmlColorRow> HtmlColorTable::Rows() const
{
    QList<THtmlColorRow> rows;
    for (int i = 0; i < rowCount(); ++i)
        rows.append({item(i, NameColumn)->text(), Value(i)});
    return rows;
}

QString HtmlColorTable::Value(int row) const
{
    const QTableWidgetItem *it = item(row, ValueColumn);
    // A row without a value item, or one out of range, reads as an empty text.
    return it ? it->text() : QString();
}

void HtmlColorTable::SetValue(int row, const QString &value)
{
    // For such a row, SetValue does nothing.
    if (QTableWidgetItem *it = item(row, ValueColumn))
        it->setText(value);
}
