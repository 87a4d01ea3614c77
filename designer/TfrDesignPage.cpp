/*
 * Draws and edits the current page of a report design held by a TfrDesignDocument, working in
 * design-page millimetres and converting them with PixelsPerMm. The widget sizes itself from the
 * document's design size and the zoom, and repaints or resizes when the document signals. Each
 * paint draws, in order, the margins, the band captions, the objects through the engine's
 * renderer, the overhang marks and the selection. A mouse press chooses a drag mode from the
 * document's hit test, each move applies that mode's edit to the document, and the release commits
 * it under an undo label or adds the newly drawn object.
 */
#include "designer/TfrDesignPage.h"

#include "report/TfrMemoView.h"
#include "report/TfrPage.h"
#include "report/TfrPictureView.h"
#include "report/TfrPreparedPages.h"
#include "report/TfrRenderer.h"
#include "report/TfrReport.h"
#include "report/TfrUnits.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {
// Also used as the hit-test tolerance, converted to millimetres with kHandle / PixelsPerMm, so the
// handle keeps its size in pixels at every zoom.
constexpr int kHandle = 6;          // pixels of the resize handle
// Less than this below a band is drawing noise, not an object sticking out.
constexpr double kOverhangMm = 0.05;
// Size of an object placed with a click instead of a drag.
const QSizeF kDefaultSize(40.0, 6.0);
}

TfrDesignPage::TfrDesignPage(TfrDesignDocument *document, QWidget *parent)
    : QWidget(parent), m_doc(document)
{
    // Clicks must give the widget focus, or the arrow, Delete and Escape keys handled in
    // keyPressEvent never arrive.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events only come with a button held, and the cursor could not change
    // over handles, band edges and objects.
    setMouseTracking(true);
    setAutoFillBackground(false);
    // Both content and page changes can alter DesignSize, so they resize the widget as well as
    // repaint it.
    connect(m_doc, &TfrDesignDocument::Changed, this, &TfrDesignPage::layoutChanged);
    connect(m_doc, &TfrDesignDocument::PageChanged, this, &TfrDesignPage::layoutChanged);
    // A selection change only needs a repaint, not a new size.
    connect(m_doc, &TfrDesignDocument::SelectionChanged, this, qOverload<>(&QWidget::update));
    layoutChanged();
}

void TfrDesignPage::SetTool(TTool tool)
{
    // Avoids resetting the cursor and emitting ToolChanged when nothing changed.
    if (m_tool == tool)
        return;
    m_tool = tool;
    setCursor(tool == TTool::Select ? Qt::ArrowCursor : Qt::CrossCursor);
    emit ToolChanged();
}

void TfrDesignPage::SetZoom(double percent)
{
    // For example, SetZoom(900) gives 800 and SetZoom(5) gives 10.
    m_zoom = qBound(10.0, percent, 800.0);
    // The widget is resized before ZoomChanged is emitted, so listeners that repaint already see
    // the new size.
    layoutChanged();
    emit ZoomChanged();
}

double TfrDesignPage::PixelsPerMm() const
{
    // Scales linearly with the zoom: at 200 % it is twice the value at 100 %.
    return TfrUnits::pixelsPerMm(logicalDpiX()) * m_zoom / 100.0;
}

QPointF TfrDesignPage::ToMm(const QPointF &pixels) const
{
    return pixels / PixelsPerMm();
}

QPointF TfrDesignPage::ToPixels(const QPointF &mm) const
{
    return mm * PixelsPerMm();
}

QSize TfrDesignPage::sizeHint() const
{
    const QSizeF mm = m_doc->DesignSize();
    // Rounds up and adds one pixel, so lines drawn exactly at the design size's right and bottom
    // edge still fall inside the widget.
    return QSize(qCeil(mm.width() * PixelsPerMm()) + 1, qCeil(mm.height() * PixelsPerMm()) + 1);
}

void TfrDesignPage::layoutChanged()
{
    const QSize hint = sizeHint();
    if (size() != hint)
        resize(hint);
    // The minimum size keeps an enclosing layout or scroll area from shrinking the page below its
    // design size.
    setMinimumSize(hint);
    update();
}

void TfrDesignPage::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // autoFillBackground is off because the whole widget is filled here.
    p.fillRect(rect(), Qt::white);
    const TfrPage *page = m_doc->CurrentPage();
    if (!page)
        return;
    const double s = PixelsPerMm();

    // Margins.
    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DashLine));
    const QRectF content = page->ContentRect();
    const QSizeF size = m_doc->DesignSize();
    // The margin frame takes its height from the design size rather than the paper size, so it
    // stretches when the bands run longer than one page.
    p.drawRect(QRectF(content.left() * s, content.top() * s, content.width() * s,
                      (size.height() - page->Margins.top() - page->Margins.bottom()) * s));
    if (size.height() > page->PageSize().height() + 1e-6) {
        // Where the paper ends, when the bands run longer than one page.
        p.setPen(QPen(Qt::red, 1, Qt::DotLine));
        p.drawLine(QPointF(0, page->PageSize().height() * s), QPointF(width(), page->PageSize().height() * s));
    }
    paintBands(p);
    // The exposed area grows by 2 pixels so that outlines lying on its edge are drawn in full.
    paintObjects(p, QRectF(event->rect()).adjusted(-2, -2, 2, 2));
    paintSelection(p);

    // On a Create press m_rubber has zero size and is null, so no frame shows until the pointer
    // moves.
    if ((m_drag == TDrag::Create || m_drag == TDrag::Rubber) && !m_rubber.isNull()) {
        p.setPen(QPen(Qt::blue, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(m_rubber.topLeft() * s, m_rubber.size() * s));
    }
}

void TfrDesignPage::paintBands(QPainter &p)
{
    const TfrPage *page = m_doc->CurrentPage();
    const double s = PixelsPerMm();
    QFont f = font();
    // The caption font is 60 % of the caption height in pixels, but at least 8 pixels so the text
    // stays readable at low zoom.
    f.setPixelSize(qMax(8, qRound(TfrDesignDocument::CaptionHeight * s * 0.6)));
    p.setFont(f);
    for (int i = 0; i < page->BandCount(); ++i) {
        const QRectF caption = m_doc->CaptionRect(i);
        const QRectF band = m_doc->BandRect(i);
        // A band's caption shows as selected only while no object is selected.
        const bool selected = m_doc->SelectedBand() == i && m_doc->SelectedObjects().isEmpty();
        p.fillRect(QRectF(caption.topLeft() * s, caption.size() * s),
                   selected ? QColor(0xc8, 0xd8, 0xf0) : QColor(0xe8, 0xe8, 0xe8));
        p.setPen(QColor(0x50, 0x50, 0x50));
        p.drawText(QRectF(caption.topLeft() * s, caption.size() * s).adjusted(3, 0, -3, 0),
                   Qt::AlignLeft | Qt::AlignVCenter, TfrDesignDocument::BandCaption(page->Band(i)->Type));
        p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DotLine));
        p.drawLine(QPointF(band.left() * s, band.bottom() * s), QPointF(band.right() * s, band.bottom() * s));
    }
}

void TfrDesignPage::paintObjects(QPainter &p, const QRectF &exposed)
{
    const TfrPage *page = m_doc->CurrentPage();
    const double s = PixelsPerMm();
    // The engine's renderer draws the objects exactly as they print.
    TfrPreparedPage sheet;
    const QSizeF size = m_doc->DesignSize();
    // The design size is passed as the paper size, so the target rectangle below, which is that
    // size times s, maps 1 mm to s pixels over the full design height.
    sheet.PaperSize = size;
    sheet.PageOrientation = TfrPage::Orientation::Portrait;
    for (int b = 0; b < page->BandCount(); ++b) {
        const QPointF origin = m_doc->BandRect(b).topLeft();
        for (int k = 0; k < page->Band(b)->ObjectCount(); ++k) {
            const TfrView *v = page->Band(b)->Object(k);
            // Object rectangles are relative to their band; adding the band's top-left puts them
            // on the design page.
            const QRectF r = v->Rect.translated(origin);
            // Only what the scroll area shows: a long page has a thousand
            // objects, a window a few dozen. Frames reach a little outside.
            if (!QRectF(r.topLeft() * s, r.size() * s).adjusted(-3, -3, 3, 3).intersects(exposed))
                continue;
            std::unique_ptr<TfrView> copy = v->Clone();
            copy->Rect = r;
            if (copy->Kind() == TfrViewKind::Memo) {
                auto *memo = static_cast<TfrMemoView *>(copy.get());
                // Only the clone's alignment changes, so the stored alignment still applies when
                // the report prints.
                memo->HorzAlign = DesignAlignment(*memo);
            }
            sheet.Objects.push_back(std::move(copy));
        }
    }
    TfrRenderer::RenderPage(p, sheet, QRectF(0, 0, size.width() * s, size.height() * s));

    // The part of an object below its band, which makes the band grow.
    p.setPen(QPen(Qt::red, 1, Qt::DashLine));
    p.setBrush(QBrush(QColor(255, 0, 0, 40)));
    for (int b = 0; b < page->BandCount(); ++b) {
        const QRectF band = m_doc->BandRect(b);
        for (int k = 0; k < page->Band(b)->ObjectCount(); ++k) {
            // Normalising gives the true bottom even for a negative height. Example: a band ending
            // at 30 mm and an object ending at 34 mm give a red box 4 mm tall, from 30 to 34 mm.
            const QRectF r = page->Band(b)->Object(k)->Rect.normalized().translated(band.topLeft());
            if (r.bottom() > band.bottom() + kOverhangMm) {
                // At least 0.5 mm wide, so the overhang of a vertical line, whose width is zero,
                // is still visible.
                const QRectF below(r.left(), band.bottom(), qMax(r.width(), 0.5), r.bottom() - band.bottom());
                p.drawRect(QRectF(below.topLeft() * s, below.size() * s));
            }
        }
    }

    // Outlines of objects that print nothing visible by themselves.
    p.setBrush(Qt::NoBrush);
    // Iterates the clones, so only objects inside the exposed area get outlines, and their
    // rectangles are already in design-page millimetres.
    for (const auto &v : sheet.Objects) {
        const QRectF r(v->Rect.topLeft() * s, v->Rect.size() * s);
        if (v->Kind() == TfrViewKind::Picture) {
            const auto *pic = static_cast<const TfrPictureView *>(v.get());
            if (pic->Picture.isNull()) {
                p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
                p.drawRect(r);
                // The label is the picture's first memo line, or "Bild" when its Memo list is
                // empty.
                p.drawText(r, Qt::AlignCenter, v->Memo.value(0, QStringLiteral("Bild")));
            }
        } else if (v->Kind() == TfrViewKind::Memo && v->FrameSides == TfrFrame::None) {
            p.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 1, Qt::DotLine));
            p.drawRect(r);
        }
    }
}

// Counts every object whose normalised bottom lies more than kOverhangMm below its band's height,
// with negative heights treated as 0. Example: if an unselected A and then a selected B overhang,
// the sentence names B and adds that 2 objects stick out.
QString TfrDesignPage::OverhangHint() const
{
    const TfrPage *page = m_doc->CurrentPage();
    if (!page)
        return QString();
    const auto selected = [this](const TfrView *v) {
        const auto &all = m_doc->SelectedObjects();
        return std::find(all.begin(), all.end(), v) != all.end();
    };
    const TfrView *shown = nullptr;
    const TfrBand *shownBand = nullptr;
    int count = 0;
    for (int b = 0; b < page->BandCount(); ++b) {
        const TfrBand *band = page->Band(b);
        for (int k = 0; k < band->ObjectCount(); ++k) {
            const TfrView *v = band->Object(k);
            if (v->Rect.normalized().bottom() <= qMax(0.0, band->Height) + kOverhangMm)
                continue;
            ++count;
            // The first overhanging object is kept until a selected one turns up. Once a selected
            // one is chosen, later objects cannot replace it.
            if (!shown || (selected(v) && !selected(shown))) {
                shown = v;
                shownBand = band;
            }
        }
    }
    if (!shown)
        return QString();
    const double below = shown->Rect.normalized().bottom() - qMax(0.0, shownBand->Height);
    const QString name = shown->Name.isEmpty() ? QStringLiteral("Ein Objekt") : QStringLiteral("\"%1\"").arg(shown->Name);
    QString hint = QStringLiteral("%1 ragt %2 mm unter das Band \"%3\" hinaus; beim Drucken wird das Band so viel höher.")
                       .arg(name, QLocale(QLocale::German).toString(below, 'f', 1),
                            TfrDesignDocument::BandCaption(shownBand->Type));
    // The count includes the object named in the first sentence.
    if (count > 1)
        hint += QStringLiteral(" Auf dieser Seite ragen %1 Objekte aus ihrem Band.").arg(count);
    return hint;
}

// Left and Justify are returned unchanged. For other alignments, any line wider than the box
// switches the result to Left. The box width is clamped at 0 and passed through mmToUnits before
// it is compared with the advance given by the memo's layout font.
TfrMemoView::HAlign TfrDesignPage::DesignAlignment(const TfrMemoView &memo)
{
    if (memo.HorzAlign == TfrMemoView::HAlign::Left || memo.HorzAlign == TfrMemoView::HAlign::Justify)
        return memo.HorzAlign;
    const QFontMetricsF fm(memo.LayoutFont());
    const double room = TfrUnits::mmToUnits(qMax(0.0, memo.Rect.width()));
    for (const QString &line : memo.Text().split(QLatin1Char('\n'))) {
        // A wrapped line with blanks breaks at them instead.
        if (memo.WordWrap && line.contains(QLatin1Char(' ')))
            continue;
        if (fm.horizontalAdvance(line) > room)
            return TfrMemoView::HAlign::Left;
    }
    return memo.HorzAlign;
}

void TfrDesignPage::paintSelection(QPainter &p)
{
    // Nothing is drawn without a primary object, including the outlines of the rest of the
    // selection.
    const TfrView *primary = m_doc->SelectedObject();
    if (!primary)
        return;
    const double s = PixelsPerMm();
    p.setBrush(Qt::NoBrush);
    for (const TfrView *v : m_doc->SelectedObjects()) {
        const QRectF r = m_doc->ObjectRect(v);
        p.setPen(QPen(v == primary ? Qt::blue : QColor(0x40, 0x80, 0xff), 1, Qt::DashLine));
        p.drawRect(QRectF(r.topLeft() * s, r.size() * s));
    }
    const QRectF r = m_doc->ObjectRect(primary);
    const QPointF corner = r.bottomRight() * s;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::blue);
    // A kHandle-pixel square centred on the primary object's bottom-right corner, the spot that
    // HitPart::ObjectHandle refers to.
    p.drawRect(QRectF(corner.x() - kHandle / 2.0, corner.y() - kHandle / 2.0, kHandle, kHandle));
}

void TfrDesignPage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Focus is taken so the arrow and Delete keys act on the page after a click.
    setFocus();
    const QPointF mm = ToMm(event->position());
    m_pressMm = mm;
    // The handle size in millimetres: at 4 px/mm the tolerance is 1.5 mm.
    const double tolerance = kHandle / PixelsPerMm();
    const bool shift = event->modifiers() & Qt::ShiftModifier;

    if (m_tool != TTool::Select) {
        // Drawing starts only inside a band. A press elsewhere does nothing, and the tool stays
        // active.
        if (m_doc->BandAt(mm) >= 0) {
            m_drag = TDrag::Create;
            // The new object goes into the band where the press happened, wherever the pointer is
            // released.
            m_dragBand = m_doc->BandAt(mm);
            m_rubber = QRectF(mm, QSizeF(0, 0));
        }
        return;
    }

    const TfrDesignDocument::Hit hit = m_doc->HitTest(mm, tolerance);
    switch (hit.Part) {
    case TfrDesignDocument::HitPart::ObjectHandle:
        m_drag = TDrag::Resize;
        // BeginMove opens the edit that the release commits. Each move passes the whole offset
        // since the press, not the step since the previous event.
        m_doc->BeginMove();
        break;
    case TfrDesignDocument::HitPart::Object:
        if (shift) {
            // Shift+click only toggles the object and starts no drag.
            m_doc->ToggleObject(hit.Object);
            break;
        }
        // A click into the selection keeps it, so several objects move together.
        if (!m_doc->IsSelected(hit.Object))
            m_doc->SelectObject(hit.Object);
        m_drag = TDrag::Move;
        // The grabbed object's corner, not the pointer, is what snaps to the grid.
        m_startTopLeft = m_doc->ObjectRect(hit.Object).topLeft();
        m_doc->BeginMove();
        break;
    case TfrDesignDocument::HitPart::BandBottom:
        m_doc->SelectBand(hit.Band);
        m_drag = TDrag::BandHeight;
        m_dragBand = hit.Band;
        m_startHeight = m_doc->CurrentPage()->Band(hit.Band)->Height;
        break;
    case TfrDesignDocument::HitPart::Band:
    case TfrDesignDocument::HitPart::None:
        // A click selects the band; a drag from here draws a selection frame.
        if (!shift) {
            if (hit.Part == TfrDesignDocument::HitPart::Band)
                m_doc->SelectBand(hit.Band);
            else
                m_doc->ClearSelection();
        }
        // A frame drag starts even on a plain click; the release decides by the frame's size
        // whether it selects anything.
        m_drag = TDrag::Rubber;
        m_rubberAdds = shift;
        m_rubber = QRectF();
        break;
    }
}

void TfrDesignPage::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF mm = ToMm(event->position());
    const QPointF delta = mm - m_pressMm;
    // Alt moves and sizes freely; otherwise the grabbed corner snaps.
    const double grid = event->modifiers() & Qt::AltModifier ? 0.0 : GridStep;
    switch (m_drag) {
    // With no drag, moves only change the cursor, and only with the Select tool.
    case TDrag::None: {
        if (m_tool != TTool::Select)
            break;
        const auto hit = m_doc->HitTest(mm, kHandle / PixelsPerMm());
        if (hit.Part == TfrDesignDocument::HitPart::ObjectHandle)
            setCursor(Qt::SizeFDiagCursor);
        else if (hit.Part == TfrDesignDocument::HitPart::BandBottom)
            setCursor(Qt::SizeVerCursor);
        else if (hit.Part == TfrDesignDocument::HitPart::Object)
            setCursor(Qt::SizeAllCursor);
        else
            setCursor(Qt::ArrowCursor);
        break;
    }
    case TDrag::Move: {
        // The grabbed corner lands on the grid, so an object that sits off the grid is pulled onto
        // it by the first move.
        const QPointF target(TfrDesignDocument::Snap(m_startTopLeft.x() + delta.x(), grid),
                             TfrDesignDocument::Snap(m_startTopLeft.y() + delta.y(), grid));
        m_doc->MoveSelectionBy(target - m_startTopLeft);
        break;
    }
    case TDrag::Resize:
        m_doc->ResizeSelectionBy(
            QSizeF(TfrDesignDocument::Snap(delta.x(), grid), TfrDesignDocument::Snap(delta.y(), grid)));
        break;
    case TDrag::BandHeight:
        m_doc->SetBandHeight(m_dragBand, TfrDesignDocument::Snap(m_startHeight + delta.y(), grid));
        break;
    case TDrag::Create:
    case TDrag::Rubber:
        // Normalising keeps the size positive when dragging up or to the left.
        m_rubber = QRectF(m_pressMm, mm).normalized();
        update();
        break;
    }
}

void TfrDesignPage::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const TDrag drag = m_drag;
    // The drag mode is cleared first, so a repaint during the handling below no longer draws a
    // frame.
    m_drag = TDrag::None;
    switch (drag) {
    case TDrag::Move:
        // The label is the text of the undo step.
        m_doc->Commit(QStringLiteral("Verschieben"));
        return;
    case TDrag::Resize:
        m_doc->Commit(QStringLiteral("Größe ändern"));
        return;
    case TDrag::BandHeight:
        m_doc->Commit(QStringLiteral("Bandhöhe ändern"));
        return;
    case TDrag::Rubber:
        // A frame smaller than a handle was a click.
        if (m_rubber.width() * PixelsPerMm() > kHandle / 2.0 || m_rubber.height() * PixelsPerMm() > kHandle / 2.0)
            m_doc->SelectInRect(m_rubber, m_rubberAdds);
        m_rubber = QRectF();
        update();
        return;
    case TDrag::None:
        return;
    case TDrag::Create:
        // Only Create goes on to the code below the switch.
        break;
    }
    const QRectF band = m_doc->BandRect(m_dragBand);
    QRectF r = m_rubber;
    if (m_tool == TTool::Line) {
        // Lines go horizontal or vertical, whichever way was dragged more.
        const QPointF d = ToMm(event->position()) - m_pressMm;
        // Example: a drag 30 mm right and 5 mm down gives a 40 mm horizontal line at the press
        // height, since 30 is raised to the minimum. A drag 10 mm left starts 10 mm left of the
        // press point and also runs 40 mm. Vertical lines have no minimum length.
        if (qAbs(d.x()) >= qAbs(d.y()))
            r = QRectF(QPointF(qMin(m_pressMm.x(), m_pressMm.x() + d.x()), m_pressMm.y()),
                       QSizeF(qMax(qAbs(d.x()), kDefaultSize.width()), 0));
        else
            r = QRectF(QPointF(m_pressMm.x(), qMin(m_pressMm.y(), m_pressMm.y() + d.y())), QSizeF(0, qAbs(d.y())));
    } else if (r.width() < TfrDesignDocument::MinObjectSize || r.height() < TfrDesignDocument::MinObjectSize) {
        r = QRectF(m_pressMm, kDefaultSize);
    }
    r.translate(-band.topLeft());
    // Converted to the band's coordinates and snapped. The top is clamped to 0 so an object never
    // starts above its band, while x is not clamped.
    r = QRectF(TfrDesignDocument::Snap(r.x()), TfrDesignDocument::Snap(qMax(0.0, r.y())),
               TfrDesignDocument::Snap(r.width()), TfrDesignDocument::Snap(r.height()));
    // The Select tool never reaches here, because Create is only set for the other tools, so Line
    // is the remaining case.
    const TfrViewKind kind = m_tool == TTool::Memo      ? TfrViewKind::Memo
                             : m_tool == TTool::Picture ? TfrViewKind::Picture
                             : m_tool == TTool::Shape   ? TfrViewKind::Shape
                                                        : TfrViewKind::Line;
    m_rubber = QRectF();
    TfrView *view = m_doc->AddObject(kind, m_dragBand, r);
    // The tool returns to Select even when AddObject returns no object.
    SetTool(TTool::Select);
    update();
    if (view)
        emit ObjectCreated(view);
}

void TfrDesignPage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_tool != TTool::Select)
        return;
    const auto hit = m_doc->HitTest(ToMm(event->position()), kHandle / PixelsPerMm());
    // A double click on empty space or a band does nothing.
    if (hit.Object) {
        m_doc->SelectObject(hit.Object);
        emit ObjectActivated(hit.Object);
    }
}

void TfrDesignPage::contextMenuEvent(QContextMenuEvent *event)
{
    const auto hit = m_doc->HitTest(ToMm(event->pos()), kHandle / PixelsPerMm());
    // A right click on an already selected object keeps a multiple selection. The menu signal is
    // emitted even when nothing was hit.
    if (hit.Object && !m_doc->IsSelected(hit.Object))
        m_doc->SelectObject(hit.Object);
    else if (!hit.Object && hit.Band >= 0)
        m_doc->SelectBand(hit.Band);
    emit ContextMenuWanted(event->globalPos());
}

void TfrDesignPage::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QWidget::wheelEvent(event);
        return;
    }
    // One wheel notch is 120 units and adds or removes 25 percentage points: 240 gives +50.
    // Integer division drops smaller touchpad deltas.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        SetZoom(m_zoom + 25 * steps);
    event->accept();
}

void TfrDesignPage::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
        // Acts on whatever the document has selected; no check is made here.
        m_doc->DeleteSelection();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (m_doc->SelectedObject()) {
            // Key moves are not snapped, so an object off the grid stays off it.
            const double step = event->modifiers() & Qt::ControlModifier ? FineStep : GridStep;
            const int key = event->key();
            const double dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
            const double dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
            // BeginMove and Commit wrap each key press, so every press is its own undo step.
            m_doc->BeginMove();
            if (event->modifiers() & Qt::ShiftModifier) {
                m_doc->ResizeSelectionBy(QSizeF(dx, dy));
                m_doc->Commit(QStringLiteral("Größe ändern"));
            } else {
                m_doc->MoveSelectionBy(QPointF(dx, dy));
                m_doc->Commit(QStringLiteral("Verschieben"));
            }
            return;
        }
        // Arrow keys with no selection go to QWidget, for example so an enclosing scroll area can
        // scroll.
        break;
    case Qt::Key_Escape:
        if (m_tool != TTool::Select) {
            SetTool(TTool::Select);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}
