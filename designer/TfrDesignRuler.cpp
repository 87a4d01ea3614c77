/*
 * Paints a millimetre ruler along one edge of the design page, horizontal or vertical, matched to
 * the page's zoom. Origin finds, in the ruler's own pixels, where the page's 0 mm lies, using both
 * widgets' global positions so the scale lines up with the page wherever it sits. The combined
 * extent of the selected objects is filled with the highlight colour. The scale is then drawn
 * twice under complementary clips, so ticks over that extent use the highlighted-text colour. The
 * ruler repaints on selection, document and zoom changes.
 */
#include "designer/TfrDesignRuler.h"

#include "designer/TfrDesignPage.h"

#include <QPainter>

namespace {
// The fixed thickness; tick lengths are fractions of it.
constexpr int kThickness = 20; // pixels
}

TfrDesignRuler::TfrDesignRuler(Qt::Orientation orientation, TfrDesignPage *page, QWidget *parent)
    : QWidget(parent), m_orientation(orientation), m_page(page)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
    connect(page->Document(), &TfrDesignDocument::SelectionChanged, this, qOverload<>(&QWidget::update));
    connect(page->Document(), &TfrDesignDocument::Changed, this, qOverload<>(&QWidget::update));
    connect(page, &TfrDesignPage::ZoomChanged, this, qOverload<>(&QWidget::update));
}

QSize TfrDesignRuler::sizeHint() const
{
    return QSize(kThickness, kThickness);
}

double TfrDesignRuler::Origin() const
{
    // Comparing global positions works even when the page and the ruler have different parents.
    const QPoint offset = m_page->mapToGlobal(QPoint(0, 0)) - mapToGlobal(QPoint(0, 0));
    return m_orientation == Qt::Horizontal ? offset.x() : offset.y();
}

void TfrDesignRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const bool horz = m_orientation == Qt::Horizontal;
    const double scale = m_page->PixelsPerMm();
    const double origin = Origin();
    const double length = horz ? width() : height();

    // The selection's extent in the palette's highlight, and the scale over
    // it in the highlight's text colour, so the numbers stay readable in a
    // light and in a dark palette.
    const TfrDesignDocument *doc = m_page->Document();
    QRectF sel;
    for (const TfrView *v : doc->SelectedObjects())
        sel = sel.isNull() ? doc->ObjectRect(v) : sel.united(doc->ObjectRect(v));
    QRect extent;
    if (!sel.isNull()) {
        const double a = origin + (horz ? sel.left() : sel.top()) * scale;
        const double b = origin + (horz ? sel.right() : sel.bottom()) * scale;
        // At least 1 pixel long, so the extent of a zero-width line still shows.
        extent = (horz ? QRectF(a, 0, qMax(1.0, b - a), kThickness) : QRectF(0, a, kThickness, qMax(1.0, b - a)))
                     .toAlignedRect();
        p.fillRect(extent, palette().highlight());
    }

    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    // Example: at 4 px/mm ticks are 1 mm apart, at 2 px/mm 5 mm apart, and below 1 px/mm 10 mm
    // apart.
    const int step = scale >= 3.0 ? 1 : scale >= 1.0 ? 5 : 10; // mm between ticks
    // The first tick is a multiple of step at or before the ruler's start. Example: origin -37 px,
    // scale 4, step 1 gives floor(9.25) = 9 mm, at x = -1, which the loop skips.
    const int first = int(std::floor(-origin / scale / step)) * step;
    const auto drawScale = [&] {
        for (int mm = first; origin + mm * scale <= length; mm += step) {
            const double at = origin + mm * scale;
            if (at < 0)
                continue;
            // Ticks are 10 pixels at whole centimetres, 6 at half centimetres and 4 elsewhere.
            const int tick = mm % 10 == 0 ? kThickness / 2 : mm % 5 == 0 ? kThickness / 3 : kThickness / 5;
            if (horz)
                p.drawLine(QPointF(at, kThickness - tick), QPointF(at, kThickness));
            else
                p.drawLine(QPointF(kThickness - tick, at), QPointF(kThickness, at));
            // Numbers in centimetres, as far apart as there is room for them.
            const int every = scale * 10 >= 25 ? 10 : scale * 10 >= 12 ? 20 : 50;
            if (mm % every == 0) {
                const QString label = QString::number(mm / 10);
                if (horz)
                    p.drawText(QPointF(at + 2, 9), label);
                else
                    p.drawText(QPointF(1, at + 10), label);
            }
        }
    };
    if (extent.isNull()) {
        p.setPen(palette().windowText().color());
        drawScale();
    } else {
        // Ticks outside the extent are drawn in the normal text colour, and those inside in the
        // highlighted-text colour.
        p.setClipRegion(QRegion(rect()).subtracted(extent));
        p.setPen(palette().windowText().color());
        drawScale();
        p.setClipRect(extent);
        p.setPen(palette().highlightedText().color());
        drawScale();
        p.setClipping(false);
    }
    p.setPen(palette().mid().color());
    if (horz)
        p.drawLine(0, kThickness - 1, width(), kThickness - 1);
    else
        p.drawLine(kThickness - 1, 0, kThickness - 1, height());
}
