/*
 * Turns a text object's memo lines into the text as drawn, shows [..] values in the chosen display
 * format, and measures and splits that text in the layout grid of TfrUnits. Text supplies the
 * string, TextFlags the alignment and wrap, and LayoutFont a font sized in layout units.
 * TextHeight and SplitAt combine these, converting millimetres to units and back, so both measure
 * the text as it is laid out with those flags and that font.
 */
#include "report/TfrMemoView.h"

#include "report/TfrUnits.h"

#include <QFontMetricsF>
#include <QTextLayout>

TfrMemoView::TfrMemoView()
{
    // Default for new text objects: 10 pt, the same size LayoutFont falls back to when a font has
    // no point size.
    Font = QFont(QStringLiteral("DejaVu Sans"));
    Font.setPointSizeF(10);
}

std::unique_ptr<TfrView> TfrMemoView::Clone() const
{
    return std::make_unique<TfrMemoView>(*this);
}

QString TfrMemoView::Text() const
{
    QString text = Memo.join(QLatin1Char('\n'));
    // Windows line ends are replaced first, so "a\r\nb" gives one break ("a\nb"), not two; any
    // lone '\r' left afterwards is an old Mac line end.
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

int TfrMemoView::TextFlags() const
{
    // Tabs are always expanded; exactly one horizontal and one vertical alignment flag is added,
    // and wrapping only with WordWrap.
    int f = Qt::TextExpandTabs;
    switch (HorzAlign) {
    case HAlign::Left: f |= Qt::AlignLeft; break;
    case HAlign::Center: f |= Qt::AlignHCenter; break;
    case HAlign::Right: f |= Qt::AlignRight; break;
    case HAlign::Justify: f |= Qt::AlignJustify; break;
    }
    switch (VertAlign) {
    case VAlign::Top: f |= Qt::AlignTop; break;
    case VAlign::Center: f |= Qt::AlignVCenter; break;
    case VAlign::Bottom: f |= Qt::AlignBottom; break;
    }
    if (WordWrap)
        f |= Qt::TextWordWrap;
    return f;
}

QFont TfrMemoView::LayoutFont() const
{
    QFont f = Font;
    // A font with no point size (pointSizeF at most 0) counts as 10 pt; the pixel size is that
    // size in layout units, at least 1, so metrics come out in the units Rect is converted to.
    const double pt = Font.pointSizeF() > 0 ? Font.pointSizeF() : 10.0;
    f.setPixelSize(qMax(1, qRound(TfrUnits::pointsToUnits(pt))));
    // Keep glyph advances exact at every scale.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double TfrMemoView::TextHeight() const
{
    const QString text = Text();
    // Empty text needs no room at all, not the height of one empty line.
    if (text.isEmpty())
        return 0;
    QFontMetricsF fm(LayoutFont());
    // Only the width bounds the box; the huge height lets boundingRect report the full wrapped
    // height, which goes back to millimetres. A negative width counts as zero.
    const QRectF box(0, 0, TfrUnits::mmToUnits(qMax(0.0, Rect.width())), 1e9);
    const QRectF need = fm.boundingRect(box, TextFlags(), text);
    return TfrUnits::unitsToMm(need.height());
}

QString TfrMemoView::ShowValue(const TfrValue &value) const
{
    switch (DisplayFormat) {
    case Format::Plain: break;
    case Format::Number: {
        double v = 0;
        // Date-like values never get a number format, even when they would read as one; only
        // values ToWholeNumber accepts are formatted.
        if (!value.IsDateLike() && value.ToWholeNumber(v)) {
            // For example, 2 decimals with thousands give the pattern "#,##0.00"; 0 decimals
            // without thousands give "0".
            const int decimals = qBound(0, FormatDecimals, 10);
            QString pattern = FormatThousands ? QStringLiteral("#,##0") : QStringLiteral("0");
            if (decimals > 0)
                pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
            return TfrValue::FormatFloat(pattern, v);
        }
        break;
    }
    case Format::Date: {
        QDateTime d;
        // A value ToDateTime cannot read falls through to the plain text below.
        if (value.ToDateTime(d))
            return TfrValue::FormatDateTime(FormatDate, d);
        break;
    }
    }
    return value.ToText();
}

bool TfrMemoView::SplitAt(double roomMm, QString &head, QString &tail) const
{
    QString text = Text();
    // Empty text has nothing to split.
    if (text.isEmpty())
        return false;
    // Lay the lines out the way QPainter::drawText does: line breaks as line
    // separators, each line its height plus the font's leading.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFont font = LayoutFont();
    QTextLayout layout(text, font);
    // Only the horizontal part of TextFlags goes into the option; without WordWrap lines break
    // only at the separators.
    QTextOption option(Qt::Alignment(TextFlags() & Qt::AlignHorizontal_Mask));
    option.setWrapMode(WordWrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    const double leading = QFontMetricsF(font).leading();
    const double width = TfrUnits::mmToUnits(qMax(0.0, Rect.width()));
    const double room = TfrUnits::mmToUnits(roomMm);
    double y = 0;
    int end = -1; // text position after the last line that fits
    bool more = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Each line costs the leading plus its own height; with leading 1 and line height 12, the
        // third line's bottom lies at 39 units.
        y += leading;
        line.setPosition(QPointF(0, y));
        y += line.height();
        // The small tolerance keeps a line ending exactly at the room from failing on rounding;
        // the first line that overshoots ends the layout.
        if (y > room + 1e-6) {
            more = true;
            break;
        }
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // No split when everything fits or when not even the first line fits, in which case end has
    // not moved past the start.
    if (!more || end <= 0)
        return false;
    head = text.left(end);
    tail = text.mid(end);
    // The line break between head and tail belongs to neither: it is dropped from head's end, else
    // from tail's start.
    if (head.endsWith(QChar::LineSeparator))
        head.chop(1);
    else if (tail.startsWith(QChar::LineSeparator))
        tail.remove(0, 1);
    // Back to '\n', so both parts use Text()'s line breaks.
    head.replace(QChar::LineSeparator, QLatin1Char('\n'));
    tail.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return true;
}
