/*
 * Draws prepared pages with QPainter. RenderPage maps a page's millimetre size onto a device
 * rectangle by translating and scaling, then hands each object to renderView. renderView draws
 * lines, shapes (through renderShape), fills, memo text, pictures and frame sides. Object
 * rectangles are converted from millimetres to TfrUnits before drawing, so the scale factor is the
 * target size divided by the page size in units. RenderToImage and Print both draw through
 * RenderPage: one onto a white image sized from the dpi, the other onto printer pages, each given
 * the paper size and orientation of its own prepared page before it starts.
 */
#include "report/TfrRenderer.h"

#include "report/TfrLineView.h"
#include "report/TfrMemoView.h"
#include "report/TfrPictureView.h"
#include "report/TfrPreparedPages.h"
#include "report/TfrShapeView.h"
#include "report/TfrUnits.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace {
// Each coordinate is converted on its own, giving a rectangle in the unit space that RenderPage's
// scale then maps onto the device.
QRectF unitsRect(const QRectF &mm)
{
    return QRectF(TfrUnits::mmToUnits(mm.x()), TfrUnits::mmToUnits(mm.y()), TfrUnits::mmToUnits(mm.width()),
                  TfrUnits::mmToUnits(mm.height()));
}

// Square caps extend each separately drawn side by half the pen width, so the sides of a frame
// close at the corners instead of leaving a notch.
QPen framePen(const TfrView &v)
{
    QPen pen(v.FrameColor);
    pen.setWidthF(TfrUnits::mmToUnits(v.FrameWidth));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}
}

void TfrRenderer::RenderPage(QPainter &painter, const TfrPreparedPage &page, const QRectF &target)
{
    const QSizeF size = page.Size();
    // A zero page size would make the scale below divide by zero, and an empty target would have
    // nothing to draw into, so both draw nothing.
    if (size.width() <= 0 || size.height() <= 0 || target.isEmpty())
        return;
    // The save and restore pair hands the painter back with the caller's own transform and hints
    // once the page is drawn.
    painter.save();
    // Antialiasing is off so thin frame lines stay sharp, while text and scaled pictures are
    // smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.translate(target.topLeft());
    // For example, a page drawn into a target 1050 pixels wide is scaled by 1050 /
    // mmToUnits(width), so an object's unit coordinates end up in target pixels.
    painter.scale(target.width() / TfrUnits::mmToUnits(size.width()),
                  target.height() / TfrUnits::mmToUnits(size.height()));
    // Objects are drawn in list order, so a later object paints over an earlier one.
    for (const auto &v : page.Objects)
        renderView(painter, *v);
    painter.restore();
}

void TfrRenderer::renderView(QPainter &painter, const TfrView &view)
{
    const QRectF r = unitsRect(view.Rect);
    // A line object runs from its rectangle's top-left corner to its bottom-right one. It is drawn
    // only when some frame side is set, and it has no fill or text.
    if (view.Kind() == TfrViewKind::Line) {
        if (view.FrameSides != TfrFrame::None) {
            painter.setPen(framePen(view));
            painter.drawLine(r.topLeft(), r.bottomRight());
        }
        return;
    }

    if (view.Kind() == TfrViewKind::Shape) {
        renderShape(painter, static_cast<const TfrShapeView &>(view), r);
        return;
    }

    // The fill comes first so that text, picture and frame paint over it; a colour with alpha 0
    // counts as no fill.
    if (view.FillColor.alpha() > 0)
        painter.fillRect(r, view.FillColor);

    if (view.Kind() == TfrViewKind::Memo) {
        const auto &m = static_cast<const TfrMemoView &>(view);
        const QString text = m.Text();
        if (!text.isEmpty()) {
            // No clip of our own: drawText clips to r exactly when the laid
            // out text does not fit in it. A clip around every text would
            // double a PDF's size and its writing time for nothing.
            painter.setFont(m.LayoutFont());
            painter.setPen(m.TextColor);
            painter.drawText(r, m.TextFlags(), text);
        }
    } else if (view.Kind() == TfrViewKind::Picture) {
        const auto &p = static_cast<const TfrPictureView &>(view);
        // TargetRect places the picture inside r according to its scale mode, and the clip to r
        // keeps any part of dest lying outside the object's rectangle from showing.
        const QRectF dest = p.TargetRect(r, TfrUnits::UnitsPerMm);
        if (!dest.isEmpty()) {
            painter.save();
            painter.setClipRect(r, Qt::IntersectClip);
            painter.drawImage(dest, p.Picture);
            painter.restore();
        }
    }

    // Each side is tested and drawn on its own, so any combination of FrameSides bits yields
    // exactly those edges.
    if (view.FrameSides != TfrFrame::None) {
        painter.setPen(framePen(view));
        if (view.FrameSides & TfrFrame::Left)
            painter.drawLine(r.topLeft(), r.bottomLeft());
        if (view.FrameSides & TfrFrame::Top)
            painter.drawLine(r.topLeft(), r.topRight());
        if (view.FrameSides & TfrFrame::Right)
            painter.drawLine(r.topRight(), r.bottomRight());
        if (view.FrameSides & TfrFrame::Bottom)
            painter.drawLine(r.bottomLeft(), r.bottomRight());
    }
}

// The image is the page size in millimetres times the pixels per millimetre, rounded and at least
// 1 pixel each way, so a tiny page still gives a valid image.
QImage TfrRenderer::RenderToImage(const TfrPreparedPage &page, double dpi)
{
    const QSizeF mm = page.Size();
    const double ppm = TfrUnits::pixelsPerMm(dpi);
    const QSize px(qMax(1, qRound(mm.width() * ppm)), qMax(1, qRound(mm.height() * ppm)));
    QImage image(px, QImage::Format_ARGB32_Premultiplied);
    // Dots per metre are dpi divided by 0.0254; for example, 300 dpi gives 11811.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // RenderPage leaves the background to the caller, so the image is filled white first; without
    // that the new image's content is undefined.
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderPage(painter, page, QRectF(QPointF(0, 0), QSizeF(px)));
    painter.end();
    return image;
}

// The range is clamped first. With 5 pages, fromPage 0 and toPage 9 print pages 1..5; fromPage 4
// with toPage 2 answers false and prints nothing.
bool TfrRenderer::Print(const TfrPreparedPages &pages, QPrinter &printer, int fromPage, int toPage)
{
    if (pages.IsEmpty())
        return false;
    if (toPage <= 0 || toPage > pages.Count())
        toPage = pages.Count();
    fromPage = qMax(1, fromPage);
    if (fromPage > toPage)
        return false;

    // Zero margins together with setFullPage put the painter's origin at the paper's corner, where
    // the prepared objects' millimetre positions are measured from.
    auto layoutOf = [](const TfrPreparedPage &p) {
        return QPageLayout(QPageSize(p.PaperSize, QPageSize::Millimeter),
                           p.PageOrientation == TfrPage::Orientation::Landscape ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0));
    };

    printer.setFullPage(true);
    // The first page's layout must be set before begin(), which opens that page; every later page
    // sets its layout before newPage().
    printer.setPageLayout(layoutOf(*pages.Page(fromPage - 1)));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int i = fromPage - 1; i < toPage; ++i) {
        const TfrPreparedPage &page = *pages.Page(i);
        // newPage() is called only between pages, so no blank sheet comes before the first printed
        // page.
        if (i > fromPage - 1) {
            printer.setPageLayout(layoutOf(page));
            if (!printer.newPage()) {
                painter.end();
                return false;
            }
        }
        // Only the size of the full page rectangle at the printer's resolution is used; the origin
        // stays at the paper's top-left corner.
        const QRectF target = printer.pageLayout().fullRectPixels(printer.resolution());
        RenderPage(painter, page, QRectF(QPointF(0, 0), target.size()));
    }
    // The answer comes from end(), which reports whether the print job finished.
    return painter.end();
}

void TfrRenderer::renderShape(QPainter &painter, const TfrShapeView &shape, const QRectF &r)
{
    painter.save();
    // Curves need smoothing; straight frames stay crisp without it.
    painter.setRenderHint(QPainter::Antialiasing, shape.ShapeType != TfrShapeView::Shape::Rectangle);
    // A fill colour with alpha 0 gives no brush, so only the outline is drawn.
    painter.setBrush(shape.FillColor.alpha() > 0 ? QBrush(shape.FillColor) : QBrush(Qt::NoBrush));
    if (shape.FrameSides != TfrFrame::None) {
        QPen pen = framePen(shape);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    switch (shape.ShapeType) {
    case TfrShapeView::Shape::Rectangle: painter.drawRect(r); break;
    case TfrShapeView::Shape::RoundRect: {
        // The radius is capped at half the shorter side. For example, a 3 mm radius on a rectangle
        // 4 mm tall becomes the units of 2 mm.
        const double radius = qMin(TfrUnits::mmToUnits(shape.CornerRadius), qMin(r.width(), r.height()) / 2);
        painter.drawRoundedRect(r, radius, radius);
        break;
    }
    case TfrShapeView::Shape::Ellipse: painter.drawEllipse(r); break;
    }
    painter.restore();
}
