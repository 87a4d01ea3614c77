#pragma once
#include "report/TfrValue.h"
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
    // Grows downwards when its text needs more room than the rectangle;
    // objects of its band below it move down by as much, and a text taller
    // than a page continues on the next page, split between lines.
    bool Stretched = false;

    // How the value of each [..] in the text is shown. Plain: as the value
    // comes (a host's text unchanged). Number: values that are numbers (or
    // texts that are one number as a whole) with FormatDecimals places and,
    // with FormatThousands, '.' between thousands ("1.234,50"). Date: values
    // that are dates (or texts such as "31.12.2024") written by FormatDate,
    // in the letters of FORMATDATETIME ("dd.mm.yyyy", "d. mmmm yyyy").
    // Values that do not fit the format are shown plainly.
    enum class Format { Plain, Number, Date };
    Format DisplayFormat = Format::Plain;
    int FormatDecimals = 2;      // 0..10
    bool FormatThousands = true;
    QString FormatDate = QStringLiteral("dd.mm.yyyy");

    // A value of an [..] in the text as this object shows it.
    QString ShowValue(const TfrValue &value) const;

    // The text as drawn: the lines joined by line breaks; Windows and old Mac
    // line ends inside values (film descriptions) count as line breaks too.
    QString Text() const;
    // Qt alignment and wrap flags for QPainter::drawText.
    int TextFlags() const;
    // Height in millimetres that Text() needs at the current width.
    double TextHeight() const;
    // Splits Text() after the last whole line that fits into roomMm from the
    // top of the object (as wrapped at its width): head keeps those lines,
    // tail the rest, without the line break between them. False when not
    // even the first line fits or everything fits.
    bool SplitAt(double roomMm, QString &head, QString &tail) const;
    // The font scaled to the layout grid of TfrUnits.
    QFont LayoutFont() const;
};
