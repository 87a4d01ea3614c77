#pragma once
#include "window/grid/TLaidOutLines.h"

#include <QStyledItemDelegate>

#include <vector>

// The list grid's cell painter: the standard one, but a cell text far longer
// than its cell is cut before it is laid out, and a plain one-line cell is
// laid out once and kept. A film's contents run to 1,500 characters while a
// cell shows a few dozen; the standard painter shapes a cell's text to
// measure it, again to find where to elide, again to elide and once more to
// draw, and on a search over 100,000 films repainting the grid cost more
// than filtering them.
class TGridItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text as shown in a cell widthPx wide, with every line longer than
    // the cell can show cut to a length that still overflows it, never just
    // after a blank; the text unchanged where a character could be narrower
    // than one pixel. narrowestPx: the least advance any character that may
    // be kept has in the cell's font (1 when unknown).
    static QString ShownText(const QString &text, int widthPx, qreal narrowestPx = 1);
    // The least advance of the characters ShownText keeps, in the font's
    // pixels, at least 1.
    static qreal NarrowestAdvance(const QFont &font);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // How many laid-out cell lines are kept for the next paint.
    qsizetype KeptLines() const { return m_lines.Count(); }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // Whether the cell is one the delegate draws itself with the very steps
    // the standard style takes: a single line of plain text, no check box or
    // picture, no focus frame, drawn by the Fusion style with no style-sheet
    // rule for cells. Anything else goes to the style.
    bool drawsItself(const QStyleOptionViewItem &option, const QWidget *view) const;
    // Whether the sheet has a rule for cells that may match the view. A
    // skin's sheet is read once, not for every cell of every paint.
    bool sheetStylesCells(const QString &sheet, const QWidget *view) const;
    void drawLine(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style,
                  const QWidget *view) const;

    mutable TLaidOutLines m_lines;
    // NarrowestAdvance of the font the cells were last drawn in (all cells
    // of the grid share one), with the font's line height, which a change
    // of screen resolution alters while the font compares equal.
    mutable QFont m_narrowestFont;
    mutable int m_narrowestLineHeight = -1;
    mutable qreal m_narrowest = 1;
    struct SheetVerdict {
        QString sheet;
        const QMetaObject *view;
        bool stylesCells;
    };
    static constexpr qsizetype MaxSheetVerdicts = 4;
    mutable std::vector<SheetVerdict> m_sheetVerdicts;
};
