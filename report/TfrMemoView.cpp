#include "report/TfrMemoView.h"

#include "report/TfrUnits.h"

#include <QFontMetricsF>

TfrMemoView::TfrMemoView()
{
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
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

int TfrMemoView::TextFlags() const
{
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
    const double pt = Font.pointSizeF() > 0 ? Font.pointSizeF() : 10.0;
    f.setPixelSize(qMax(1, qRound(TfrUnits::pointsToUnits(pt))));
    // Keep glyph advances exact at every scale.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double TfrMemoView::TextHeight() const
{
    const QString text = Text();
    if (text.isEmpty())
        return 0;
    QFontMetricsF fm(LayoutFont());
    const QRectF box(0, 0, TfrUnits::mmToUnits(qMax(0.0, Rect.width())), 1e9);
    const QRectF need = fm.boundingRect(box, TextFlags(), text);
    return TfrUnits::unitsToMm(need.height());
}
