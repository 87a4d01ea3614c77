#pragma once
#include "exchange/HtmlTemplateFile.h"

#include <QTableWidget>

// A template's colour table: one row per colour placeholder with its
// editable HTML colour text and a "..." button that picks the colour.
class HtmlColorTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit HtmlColorTable(QWidget *parent = nullptr);

    void SetRows(const QList<THtmlColorRow> &rows);
    QList<THtmlColorRow> Rows() const;
    QString Value(int row) const;
    void SetValue(int row, const QString &value);

signals:
    // The "..." button of a row was pressed.
    void EditButtonClick(int row);
};
