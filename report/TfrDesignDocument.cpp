/*
 * Keeps the designer's state over a report and carries out each editing step on it. Layout
 * functions turn band heights into rectangles on the design page by stacking caption strip and
 * band from the top margin. HitTest, BandAt and MoveObjectTo build on those rectangles. The
 * selection holds either one object with its band index or one band, and page switches, deletions
 * and reloads clear it. Edits to the report go through NotifyChanged, which marks the document
 * modified and emits Changed; FileChanged follows the file name and modified state.
 */
#include "report/TfrDesignDocument.h"

#include "report/TfrLineView.h"
#include "report/TfrMemoView.h"
#include "report/TfrPage.h"
#include "report/TfrPictureView.h"
#include "report/TfrReport.h"

#include <QRegularExpression>

#include <cmath>

TfrDesignDocument::TfrDesignDocument(TfrReport *report, QObject *parent)
    : QObject(parent), m_report(report), m_fileName(report->FileName())
{
    // Guarantees a page at index 0, so CurrentPage has something to return from the start.
    if (m_report->PageCount() == 0)
        m_report->AddPage();
}

// --- pages -----------------------------------------------------------------

void TfrDesignDocument::SetPageIndex(int index)
{
    // Out-of-range and unchanged indexes do nothing and emit nothing.
    if (index < 0 || index >= m_report->PageCount() || index == m_pageIndex)
        return;
    // The selection belongs to the old page, so it is cleared before the switch.
    ClearSelection();
    m_pageIndex = index;
    emit PageChanged();
}

TfrPage *TfrDesignDocument::CurrentPage() const
{
    return m_report->Page(m_pageIndex);
}

TfrPage *TfrDesignDocument::AddPage()
{
    TfrPage *page = m_report->AddPage();
    ClearSelection();
    // The new page is appended, so its index is the last one.
    m_pageIndex = m_report->PageCount() - 1;
    NotifyChanged();
    emit PageChanged();
    return page;
}

bool TfrDesignDocument::DeletePage()
{
    // A report keeps at least one page; a refusal returns false.
    if (m_report->PageCount() <= 1)
        return false;
    ClearSelection();
    m_report->RemovePage(m_pageIndex);
    // The index stays the same unless the last page was removed: deleting page 3 of 3 (index 2)
    // leaves index 1.
    m_pageIndex = qMin(m_pageIndex, m_report->PageCount() - 1);
    NotifyChanged();
    emit PageChanged();
    return true;
}

// --- layout ----------------------------------------------------------------

QRectF TfrDesignDocument::CaptionRect(int index) const
{
    const TfrPage *page = CurrentPage();
    if (!page || index < 0 || index >= page->BandCount())
        return {};
    const QRectF content = page->ContentRect();
    double y = content.top();
    // Each earlier band adds its caption strip plus its height, with negative heights counting as
    // zero. With content top 10 and a first band of 20, the second caption starts at 10 + 5 + 20 =
    // 35.
    for (int i = 0; i < index; ++i)
        y += CaptionHeight + qMax(0.0, page->Band(i)->Height);
    return QRectF(content.left(), y, content.width(), CaptionHeight);
}

QRectF TfrDesignDocument::BandRect(int index) const
{
    const QRectF caption = CaptionRect(index);
    // Only an invalid index yields the null rectangle, because a real caption is CaptionHeight
    // tall.
    if (caption.isNull())
        return {};
    return QRectF(caption.left(), caption.bottom(), caption.width(), qMax(0.0, CurrentPage()->Band(index)->Height));
}

int TfrDesignDocument::BandOf(const TfrView *view) const
{
    const TfrPage *page = CurrentPage();
    if (!page || !view)
        return -1;
    for (int i = 0; i < page->BandCount(); ++i)
        if (page->Band(i)->IndexOf(view) >= 0)
            return i;
    return -1;
}

QRectF TfrDesignDocument::ObjectRect(const TfrView *view) const
{
    const int band = BandOf(view);
    if (band < 0)
        return {};
    // Object rectangles are stored relative to their band's top-left, so adding the band origin
    // gives page coordinates.
    return view->Rect.translated(BandRect(band).topLeft());
}

QSizeF TfrDesignDocument::DesignSize() const
{
    const TfrPage *page = CurrentPage();
    // Without a page, the design shows the A4 portrait size in millimetres.
    if (!page)
        return QSizeF(210, 297);
    QSizeF size = page->PageSize();
    double bottom = page->ContentRect().top();
    if (page->BandCount() > 0) {
        const QRectF last = BandRect(page->BandCount() - 1);
        bottom = last.bottom();
        // Objects reaching below their band widen the design too.
        for (int i = 0; i < page->BandCount(); ++i)
            for (int k = 0; k < page->Band(i)->ObjectCount(); ++k)
                bottom = qMax(bottom, ObjectRect(page->Band(i)->Object(k)).bottom());
    }
    // The design is never smaller than the page; the bottom margin is added below the lowest band
    // or object.
    size.setHeight(qMax(size.height(), bottom + page->Margins.bottom()));
    return size;
}

int TfrDesignDocument::BandAt(const QPointF &mm) const
{
    const TfrPage *page = CurrentPage();
    if (!page)
        return -1;
    for (int i = 0; i < page->BandCount(); ++i) {
        const QRectF r = CaptionRect(i).united(BandRect(i));
        // Only the vertical position counts. The interval is half-open, so a point on a boundary
        // belongs to the lower band.
        if (mm.y() >= r.top() && mm.y() < r.bottom())
            return i;
    }
    return -1;
}

TfrDesignDocument::Hit TfrDesignDocument::HitTest(const QPointF &mm, double tolerance) const
{
    Hit hit;
    const TfrPage *page = CurrentPage();
    if (!page)
        return hit;
    // The selected object's handle is tested before any object, so it can still be grabbed when
    // another object lies over that corner.
    if (m_object) {
        const QRectF r = ObjectRect(m_object);
        if (!r.isNull() && std::abs(mm.x() - r.right()) <= tolerance && std::abs(mm.y() - r.bottom()) <= tolerance) {
            hit.Part = HitPart::ObjectHandle;
            hit.Object = m_object;
            hit.Band = BandOf(m_object);
            return hit;
        }
    }
    // Topmost object first: later bands and later objects are drawn on top.
    for (int b = page->BandCount() - 1; b >= 0; --b) {
        const TfrBand *band = page->Band(b);
        for (int k = band->ObjectCount() - 1; k >= 0; --k) {
            TfrView *v = band->Object(k);
            // Each object is hit within tolerance of its edges, which lets flat lines be clicked.
            const QRectF r = ObjectRect(v).adjusted(-tolerance, -tolerance, tolerance, tolerance);
            if (r.contains(mm)) {
                hit.Part = HitPart::Object;
                hit.Object = v;
                hit.Band = b;
                return hit;
            }
        }
    }
    // Band edges are tested before band bodies. An edge is also the top of the next caption strip,
    // so a click within tolerance of it resizes the band rather than selecting one.
    for (int b = 0; b < page->BandCount(); ++b) {
        const QRectF r = BandRect(b);
        if (std::abs(mm.y() - r.bottom()) <= tolerance && mm.x() >= r.left() - tolerance
            && mm.x() <= r.right() + tolerance) {
            hit.Part = HitPart::BandBottom;
            hit.Band = b;
            return hit;
        }
    }
    const int b = BandAt(mm);
    if (b >= 0) {
        hit.Part = HitPart::Band;
        hit.Band = b;
    }
    return hit;
}

// --- selection -------------------------------------------------------------

void TfrDesignDocument::SelectObject(TfrView *view)
{
    // An object not on the current page cannot be selected and clears the selection instead.
    if (view && BandOf(view) < 0)
        view = nullptr;
    const int band = view ? BandOf(view) : -1;
    // SelectionChanged is emitted only when the object or its band actually changes.
    if (view == m_object && band == m_band)
        return;
    m_object = view;
    m_band = band;
    emit SelectionChanged();
}

void TfrDesignDocument::SelectBand(int index)
{
    const TfrPage *page = CurrentPage();
    // An out-of-range index selects nothing, and selecting a band always drops a selected object.
    if (!page || index < 0 || index >= page->BandCount())
        index = -1;
    if (!m_object && index == m_band)
        return;
    m_object = nullptr;
    m_band = index;
    emit SelectionChanged();
}

void TfrDesignDocument::ClearSelection()
{
    if (!m_object && m_band < 0)
        return;
    m_object = nullptr;
    m_band = -1;
    emit SelectionChanged();
}

// --- editing ---------------------------------------------------------------

QString TfrDesignDocument::BandCaption(TfrBandType type)
{
    switch (type) {
    case TfrBandType::ReportTitle: return QStringLiteral("Berichtstitel");
    case TfrBandType::PageHeader: return QStringLiteral("Seitenkopf");
    case TfrBandType::MasterHeader: return QStringLiteral("Listenkopf");
    case TfrBandType::MasterData: return QStringLiteral("Datenzeile");
    case TfrBandType::MasterFooter: return QStringLiteral("Listenfuß");
    case TfrBandType::PageFooter: return QStringLiteral("Seitenfuß");
    case TfrBandType::ReportSummary: return QStringLiteral("Berichtsende");
    }
    return {};
}

int TfrDesignDocument::insertPosition(TfrBandType type) const
{
    const TfrPage *page = CurrentPage();
    int pos = 0;
    for (int i = 0; i < page->BandCount(); ++i)
        if (int(page->Band(i)->Type) <= int(type))
            pos = i + 1;
    return pos;
}

TfrBand *TfrDesignDocument::AddBand(TfrBandType type, double height)
{
    TfrPage *page = CurrentPage();
    if (!page)
        return nullptr;
    const int pos = insertPosition(type);
    TfrBand *band = page->AddBand(std::make_unique<TfrBand>(type, qMax(MinBandHeight, height)), pos);
    NotifyChanged();
    m_object = nullptr;
    // -2 is an index no band uses, so SelectBand sees a change and emits SelectionChanged even
    // when pos was already the selected index.
    m_band = -2; // force the signal
    SelectBand(pos);
    return band;
}

bool TfrDesignDocument::DeleteBand(int index)
{
    TfrPage *page = CurrentPage();
    if (!page || index < 0 || index >= page->BandCount())
        return false;
    // The selection may name this band, an object on it, or an index that will shift, so it is
    // cleared before the removal.
    ClearSelection();
    page->RemoveBand(index);
    NotifyChanged();
    return true;
}

void TfrDesignDocument::SetBandHeight(int index, double height)
{
    TfrPage *page = CurrentPage();
    if (!page || !page->Band(index))
        return;
    // Heights below MinBandHeight are raised to it, so a band keeps a visible, draggable body on
    // the design.
    page->Band(index)->Height = qMax(MinBandHeight, height);
    NotifyChanged();
}

QString TfrDesignDocument::FreeName(const QString &stem) const
{
    int highest = 0;
    // Matches names that are the stem followed only by digits; the stem is escaped so its
    // characters match literally.
    const QRegularExpression re(QStringLiteral("^%1(\\d+)$").arg(QRegularExpression::escape(stem)));
    for (int p = 0; p < m_report->PageCount(); ++p) {
        const TfrPage *page = m_report->Page(p);
        for (int b = 0; b < page->BandCount(); ++b)
            for (int k = 0; k < page->Band(b)->ObjectCount(); ++k) {
                const auto m = re.match(page->Band(b)->Object(k)->Name);
                if (m.hasMatch())
                    highest = qMax(highest, m.captured(1).toInt());
            }
    }
    // Takes one past the highest number across all pages without filling gaps: Memo1 and Memo3
    // give Memo4, and no match gives Memo1.
    return stem + QString::number(highest + 1);
}

TfrView *TfrDesignDocument::AddObject(TfrViewKind kind, int band, const QRectF &rect)
{
    TfrPage *page = CurrentPage();
    if (!page || !page->Band(band))
        return nullptr;
    std::unique_ptr<TfrView> view;
    QString stem;
    switch (kind) {
    case TfrViewKind::Memo:
        view = std::make_unique<TfrMemoView>();
        stem = QStringLiteral("Memo");
        break;
    case TfrViewKind::Picture:
        view = std::make_unique<TfrPictureView>();
        stem = QStringLiteral("Bild");
        break;
    case TfrViewKind::Line:
        view = std::make_unique<TfrLineView>();
        stem = QStringLiteral("Linie");
        break;
    }
    view->Name = FreeName(stem);
    view->Rect = rect.normalized();
    TfrView *added = page->Band(band)->AddObject(std::move(view));
    // SetObjectRect applies the minimum size for the kind and marks the report modified, which
    // this method does not do itself.
    SetObjectRect(added, added->Rect);
    SelectObject(added);
    return added;
}

bool TfrDesignDocument::DeleteSelection()
{
    if (m_object) {
        const int b = BandOf(m_object);
        TfrBand *band = CurrentPage()->Band(b);
        const int index = band->IndexOf(m_object);
        // The selection is cleared before the view is destroyed, so m_object never holds the freed
        // object.
        m_object = nullptr;
        m_band = -1;
        band->RemoveObject(index);
        emit SelectionChanged();
        NotifyChanged();
        return true;
    }
    if (m_band >= 0)
        return DeleteBand(m_band);
    return false;
}

void TfrDesignDocument::MoveObjectTo(TfrView *view, const QPointF &topLeftMm)
{
    const int from = BandOf(view);
    if (from < 0)
        return;
    TfrPage *page = CurrentPage();
    // The target band is the one under the new top-left corner; off every band, the object stays
    // in its own.
    int to = BandAt(topLeftMm);
    if (to < 0)
        to = from;
    const QPointF origin = BandRect(to).topLeft();
    QRectF r = view->Rect;
    // The position becomes relative to the target band. The top is kept at or below the band's top
    // edge, while x is not limited.
    r.moveTopLeft(QPointF(topLeftMm.x() - origin.x(), qMax(0.0, topLeftMm.y() - origin.y())));
    if (to != from) {
        TfrBand *source = page->Band(from);
        std::unique_ptr<TfrView> taken = source->TakeObject(source->IndexOf(view));
        // The view goes to the end of the target band's list, so it is drawn on top there, and a
        // selected view's band index follows it.
        page->Band(to)->AddObject(std::move(taken));
        if (m_object == view)
            m_band = to;
    }
    view->Rect = r;
    NotifyChanged();
}

void TfrDesignDocument::SetObjectRect(TfrView *view, const QRectF &rect)
{
    if (!view)
        return;
    QRectF r = rect.normalized();
    // Lines may be zero in a direction. Other objects are kept at least MinObjectSize millimetres,
    // so a memo 0.4 mm wide becomes 1 mm.
    const double minSize = view->Kind() == TfrViewKind::Line ? 0.0 : MinObjectSize;
    if (view->Kind() == TfrViewKind::Line) {
        // A line keeps the direction it was drawn in; only flat is allowed.
        r = rect;
        if (r.width() < 0)
            r.setWidth(0);
        if (r.height() < 0)
            r.setHeight(0);
    }
    r.setWidth(qMax(minSize, r.width()));
    r.setHeight(qMax(minSize, r.height()));
    view->Rect = r;
    NotifyChanged();
}

bool TfrDesignDocument::InsertVariable(const QString &name)
{
    if (!m_object || m_object->Kind() != TfrViewKind::Memo)
        return false;
    const QString text = QLatin1Char('[') + name + QLatin1Char(']');
    // An empty memo gets the text as its first line; otherwise the text is appended to the last
    // line, not on a new one.
    if (m_object->Memo.isEmpty())
        m_object->Memo << text;
    else
        m_object->Memo.last() += text;
    NotifyChanged();
    return true;
}

// --- files -----------------------------------------------------------------

void TfrDesignDocument::reset()
{
    m_object = nullptr;
    m_band = -1;
    m_pageIndex = 0;
    // A loaded or cleared report may have no pages, so one is added to make page 0 exist.
    if (m_report->PageCount() == 0)
        m_report->AddPage();
    // Both signals are emitted unconditionally so views rebuild after any reload.
    emit SelectionChanged();
    emit PageChanged();
}

void TfrDesignDocument::NewReport()
{
    // The variable list is kept across Clear, so a new report still offers the same variables.
    const QStringList variables = m_report->Variables;
    m_report->Clear();
    m_report->Variables = variables;
    m_fileName.clear();
    reset();
    SetModified(false);
    emit Changed();
    emit FileChanged();
}

bool TfrDesignDocument::LoadFromFile(const QString &fileName)
{
    // The destructor runs on every exit, whether a normal return or an exception from the report's
    // load. So the selection and page are always reset and Changed emitted, whatever the report
    // holds afterwards.
    struct Refresh {
        TfrDesignDocument *d;
        ~Refresh()
        {
            d->reset();
            emit d->Changed();
        }
    } refresh{this};
    const bool ok = m_report->LoadFromFile(fileName);
    // Only a successful load takes the new file name and clears the modified mark; on failure both
    // stay as they were.
    if (ok) {
        m_fileName = fileName;
        SetModified(false);
        emit FileChanged();
    }
    return ok;
}

void TfrDesignDocument::SaveToFile(const QString &fileName)
{
    // If the report throws, the file name and modified mark are left untouched.
    m_report->SaveToFile(fileName);
    m_fileName = fileName;
    SetModified(false);
    emit FileChanged();
}

void TfrDesignDocument::SetModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    // The window title shows the modified mark, which is why a change here emits FileChanged.
    emit FileChanged();
}

void TfrDesignDocument::NotifyChanged()
{
    SetModified(true);
    emit Changed();
}

double TfrDesignDocument::Snap(double mm, double grid)
{
    // Rounds to the nearest grid step: with grid 0.5, 3.26 becomes round(6.52) * 0.5 = 3.5. A grid
    // of zero or less leaves the value as it is.
    return grid > 0 ? std::round(mm / grid) * grid : mm;
}
