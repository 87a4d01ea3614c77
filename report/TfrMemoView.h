#pragma once
#include "report/TfrView.h"

#include <QFont>

// A text object. Each memo line is one line of text; every [name] in it is
// replaced by the value of that name when the report is prepared.
class TfrMemoView : public TfrView
{
public:
    enum class HAlign { Left, Center, Right, Justify };
    enum class VAlign { Top, Center, Bottom };

    TfrMemoView();
    TfrViewKind Kind() const override { return TfrViewKind::Memo; }
    std::unique_ptr<TfrView> Clone() const override;

    QFont Font;             // point size is the printed size
    QColor TextColor = Qt::black;
    HAlign HorzAlign = HAlign::Left;
    VAlign VertAlign = VAlign::Top;
    bool WordWrap = true;
    // Grows downwards when its text needs more room than the rectangle.
    bool Stretched = false;

    // The text as drawn: the lines joined by line breaks; Windows and old Mac
    // line ends inside values (film descriptions) count as line breaks too.
    QString Text() const;
    // Qt alignment and wrap flags for QPainter::drawText.
    int TextFlags() const;
    // Height in millimetres that Text() needs at the current width.
    double TextHeight() const;
    // The font scaled to the layout grid of TfrUnits.
    QFont LayoutFont() const;
};
