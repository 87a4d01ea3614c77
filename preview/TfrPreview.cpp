/*
 * Lays out the current page, or it and the next one in TwoPages mode, inside a scroll area whose
 * scroll bars span the content at the current zoom. Pixel sizes come from the prepared page's
 * millimetres times the screen's pixels per millimetre times zoom/100. Any mode but Custom
 * recomputes the zoom in applyMode whenever the page, mode or viewport size changes, and
 * updateScrollBars must follow because the ranges depend on the zoom. paintEvent asks PageRect
 * where each shown page lies and hands that rectangle to TfrRenderer.
 */
#include "preview/TfrPreview.h"

#include "report/TfrPreparedPages.h"
#include "report/TfrRenderer.h"
#include "report/TfrReport.h"
#include "report/TfrUnits.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
constexpr int kGap = 10; // pixels around and between pages
constexpr double kMinZoom = 1.0;
constexpr double kMaxZoom = 2000.0;
}

TfrPreview::TfrPreview(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

TfrPreview::~TfrPreview() = default;

void TfrPreview::SetReport(TfrReport *report, std::shared_ptr<const TfrPreparedPages> pages)
{
    m_report = report;
    m_pages = std::move(pages);
    // With null or empty pages the current page is 0, which paintEvent treats as nothing to draw.
    m_page = AllPages() > 0 ? 1 : 0;
    applyMode();
    updateScrollBars();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit PageChanged(m_page);
}

void TfrPreview::Clear()
{
    // Keeps the report but drops the pages, so the page becomes 0 and the view empties.
    SetReport(m_report, nullptr);
}

int TfrPreview::AllPages() const
{
    return m_pages ? m_pages->Count() : 0;
}

void TfrPreview::SetPage(int page)
{
    // The same page returns before any signal, so PageChanged fires only on a real change.
    if (page < 1 || page > AllPages() || page == m_page)
        return;
    m_page = page;
    applyMode();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit PageChanged(m_page);
}

void TfrPreview::SetZoom(double percent)
{
    // The mode becomes Custom even when the clamped zoom equals the current one and nothing else
    // changes.
    m_mode = TZoomMode::Custom;
    const double z = qBound(kMinZoom, percent, kMaxZoom);
    if (qFuzzyCompare(z, m_zoom))
        return;
    m_zoom = z;
    updateScrollBars();
    viewport()->update();
    emit ZoomChanged(m_zoom);
}

void TfrPreview::SetZoomMode(TZoomMode mode)
{
    m_mode = mode;
    applyMode();
    updateScrollBars();
    viewport()->update();
}

QSizeF TfrPreview::pageSizeMm(int page) const
{
    if (m_pages) {
        // Falls back to the first page's size, then to A4 portrait (210 x 297 mm), so layout still
        // works for a missing page or no pages.
        if (const TfrPreparedPage *p = m_pages->Page(page - 1))
            return p->Size();
        if (const TfrPreparedPage *p = m_pages->Page(0))
            return p->Size();
    }
    return QSizeF(210, 297);
}

QSize TfrPreview::pagePixels(int page) const
{
    const QSizeF mm = pageSizeMm(page);
    // Each axis uses its own DPI; with p pixels per millimetre a 210 mm wide page at 50 % is
    // round(210 * p * 0.5) pixels, and qMax keeps each side at least 1.
    const double ppm = TfrUnits::pixelsPerMm(logicalDpiX()) * m_zoom / 100.0;
    const double ppmY = TfrUnits::pixelsPerMm(logicalDpiY()) * m_zoom / 100.0;
    return QSize(qMax(1, qRound(mm.width() * ppm)), qMax(1, qRound(mm.height() * ppmY)));
}

QSize TfrPreview::contentSize() const
{
    const QSize first = pagePixels(m_page);
    // The second page counts only when it exists, so on the last page TwoPages lays out one page;
    // the width holds two pages and three gaps.
    if (m_mode == TZoomMode::TwoPages && m_page + 1 <= AllPages()) {
        const QSize second = pagePixels(m_page + 1);
        return QSize(first.width() + second.width() + 3 * kGap, qMax(first.height(), second.height()) + 2 * kGap);
    }
    return QSize(first.width() + 2 * kGap, first.height() + 2 * kGap);
}

void TfrPreview::applyMode()
{
    if (m_mode == TZoomMode::Custom)
        return;
    const QSizeF mm = pageSizeMm(m_page);
    const double w100 = mm.width() * TfrUnits::pixelsPerMm(logicalDpiX());
    const double h100 = mm.height() * TfrUnits::pixelsPerMm(logicalDpiY());
    const QSize vp = viewport()->size();
    double z = m_zoom;
    switch (m_mode) {
    case TZoomMode::PageWidth:
        // Leaves room for the vertical scroll bar the long page will need.
        z = (vp.width() - 2 * kGap - (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width()))
            / w100 * 100.0;
        break;
    case TZoomMode::WholePage:
        // The smaller of the two ratios makes the page fit both ways; ratios 1.2 and 0.8 give 80
        // %.
        z = qMin((vp.width() - 2 * kGap) / w100, (vp.height() - 2 * kGap) / h100) * 100.0;
        break;
    case TZoomMode::TwoPages:
        // Two pages of the current page's size share the width with three gaps.
        z = qMin((vp.width() - 3 * kGap) / (2 * w100), (vp.height() - 2 * kGap) / h100) * 100.0;
        break;
    case TZoomMode::Custom:
        break;
    }
    z = qBound(kMinZoom, z, kMaxZoom);
    // Emits ZoomChanged but leaves the scroll bars alone; every caller runs updateScrollBars next.
    if (!qFuzzyCompare(z, m_zoom)) {
        m_zoom = z;
        emit ZoomChanged(m_zoom);
    }
}

void TfrPreview::updateScrollBars()
{
    const QSize content = contentSize();
    const QSize vp = viewport()->size();
    // The range is content minus viewport, 0 when it fits, so a page smaller than the view cannot
    // scroll.
    horizontalScrollBar()->setRange(0, qMax(0, content.width() - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, qMax(0, content.height() - vp.height()));
    verticalScrollBar()->setPageStep(vp.height());
    verticalScrollBar()->setSingleStep(20);
}

QRect TfrPreview::PageRect(int page) const
{
    if (page < 1 || page > AllPages())
        return {};
    const bool two = m_mode == TZoomMode::TwoPages && m_page + 1 <= AllPages();
    // Only the current page and, in the two-page layout, the one after it have a place; any other
    // page gets an empty rectangle.
    if (page != m_page && !(two && page == m_page + 1))
        return {};
    const QSize content = contentSize();
    const QSize vp = viewport()->size();
    // Centred while smaller than the viewport, else scrolled.
    const int x0 = content.width() < vp.width() ? (vp.width() - content.width()) / 2 : -horizontalScrollBar()->value();
    // Content 600 px high in an 800 px viewport starts at y 100; taller content moves up by the
    // scroll value.
    const int y0 = content.height() < vp.height() ? (vp.height() - content.height()) / 2 : -verticalScrollBar()->value();
    const QSize first = pagePixels(m_page);
    if (page == m_page)
        return QRect(QPoint(x0 + kGap, y0 + kGap), first);
    return QRect(QPoint(x0 + 2 * kGap + first.width(), y0 + kGap), pagePixels(page));
}

void TfrPreview::paintEvent(QPaintEvent *)
{
    if (!m_pages || m_page < 1)
        return;
    QPainter painter(viewport());
    for (int p = m_page; p <= m_page + 1; ++p) {
        const QRect r = PageRect(p);
        if (r.isEmpty())
            continue;
        // A shadow 3 px down and right, then white paper with a Mid-coloured border, drawn before
        // the page's content.
        painter.fillRect(r.translated(3, 3), palette().color(QPalette::Shadow));
        painter.fillRect(r, Qt::white);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        TfrRenderer::RenderPage(painter, *m_pages->Page(p - 1), QRectF(r));
    }
}

void TfrPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    applyMode();
    updateScrollBars();
}

void TfrPreview::scrollContentsBy(int, int)
{
    // PageRect reads the scroll bar values itself, so a repaint is all that scrolling needs.
    viewport()->update();
}

void TfrPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        Next();
        break;
    case Qt::Key_PageUp:
        Prev();
        break;
    case Qt::Key_Home:
        // Plain Home and End stay with the scroll area; only with Ctrl do they jump to the first
        // or last page.
        if (event->modifiers() & Qt::ControlModifier)
            First();
        else
            QAbstractScrollArea::keyPressEvent(event);
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            Last();
        else
            QAbstractScrollArea::keyPressEvent(event);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void TfrPreview::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // One notch is 120 units of angleDelta; smaller deltas give 0 steps and are consumed
        // without zooming.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            SetZoom(qRound(m_zoom) + 10.0 * steps);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

bool TfrPreview::Print()
{
    if (AllPages() == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (m_report)
        printer.setDocName(m_report->Title);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, AllPages());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // to 0 means the last page for PrintTo, so every choice but a range or the current page prints
    // all pages.
    int from = 1, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = m_page;
    }
    return PrintTo(printer, from, to);
}

bool TfrPreview::PrintTo(QPrinter &printer, int fromPage, int toPage) const
{
    if (!m_pages)
        return false;
    // Unlike Print, an empty title leaves the printer's document name as it is.
    if (m_report && !m_report->Title.isEmpty())
        printer.setDocName(m_report->Title);
    return TfrRenderer::Print(*m_pages, printer, fromPage, toPage);
}
