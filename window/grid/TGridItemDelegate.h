#pragma once
#include <QStyledItemDelegate>

// The list grid's cell painter: the standard one, but a cell text far longer
// than its cell is cut before it is laid out. A film's contents run to 1,500
// characters while a cell shows a few dozen; laying out and eliding the whole
// text made repainting the grid cost more than filtering 100,000 films.
class TGridItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text as shown in a cell widthPx wide, with every line longer than
    // the cell can show cut to a length that still overflows it; the text
    // unchanged where a character could be narrower than one pixel.
    static QString ShownText(const QString &text, int widthPx);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
