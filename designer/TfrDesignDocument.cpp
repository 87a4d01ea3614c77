/*
 * Holds the designer's working state over a TfrReport and carries out each edit against the
 * current page. An edit changes the report directly, then calls NotifyChanged, which sets m_dirty
 * and the pending step name; Commit then snapshots the report and pushes a TfrDesignCommand that
 * leads from m_base to that snapshot. m_base and m_baseSelection describe the state of the last
 * history step; Commit, RestoreState and rebase set them anew. Positions are never stored: band,
 * caption and object rectangles are worked out on demand from the band list, and selection, hit
 * tests and moves all go through BandRect and BandOf.
 */
#include "designer/TfrDesignDocument.h"

#include "designer/TfrDesignBandRules.h"
#include "designer/TfrDesignCommand.h"
#include "report/TfrLineView.h"
#include "report/TfrMemoView.h"
#include "report/TfrPage.h"
#include "report/TfrPictureView.h"
#include "report/TfrReport.h"
#include "report/TfrShapeView.h"

#include <algorithm>
#include <QRegularExpression>
#include <QUndoStack>

#include <cmath>

TfrDesignDocument::TfrDesignDocument(TfrReport *report, QObject *parent)
    : QObject(parent), m_report(report), m_undo(new QUndoStack(this)), m_fileName(report->FileName())
{
    // A report without pages gets one here, so page index 0 names a page from the start.
    if (m_report->PageCount() == 0)
        m_report->AddPage();
    // Each step holds a copy of the report; a hundred steps of a large page
    // stay in the tens of megabytes.
    m_undo->setUndoLimit(100);
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) {
        // The stack's clean mark decides Modified only while no change is pending; with m_dirty
        // set the report differs from every history state and stays modified.
        if (!m_dirty)
            markModified(!clean);
    });
    // The opening state becomes the first base; the history starts empty and the first Commit
    // records from here.
    rebase();
}

// --- pages -----------------------------------------------------------------

void TfrDesignDocument::SetPageIndex(int index)
{
    // An out-of-range or unchanged index does nothing; switching clears the selection because
    // BandOf finds selected views only on the current page.
    if (index < 0 || index >= m_report->PageCount() || index == m_pageIndex)
        return;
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
    m_pageIndex = m_report->PageCount() - 1;
    // NotifyChanged must come before Commit, which records a step only when m_dirty is set.
    NotifyChanged();
    emit PageChanged();
    Commit(QStringLiteral("Seite hinzufügen"));
    return page;
}

bool TfrDesignDocument::DeletePage()
{
    // A report keeps at least one page.
    if (m_report->PageCount() <= 1)
        return false;
    ClearSelection();
    m_report->RemovePage(m_pageIndex);
    // Removing the last page moves the index back by one: of three pages, removing index 2 leaves
    // index 1.
    m_pageIndex = qMin(m_pageIndex, m_report->PageCount() - 1);
    NotifyChanged();
    emit PageChanged();
    Commit(QStringLiteral("Seite löschen"));
    return true;
}

// --- layout ----------------------------------------------------------------

QRectF TfrDesignDocument::CaptionRect(int index) const
{
    const TfrPage *page = CurrentPage();
    if (!page || index < 0 || index >= page->BandCount())
        return {};
    const QRectF content = page->ContentRect();
    // Each earlier band adds its caption and its height, a negative height counting as zero.
    // Example: content top 10, heights 20 and 15, so band 2's caption starts at 10 + 5 + 20 + 5 +
    // 15 = 55.
    double y = content.top();
    for (int i = 0; i < index; ++i)
        y += CaptionHeight + qMax(0.0, page->Band(i)->Height);
    return QRectF(content.left(), y, content.width(), CaptionHeight);
}

QRectF TfrDesignDocument::BandRect(int index) const
{
    const QRectF caption = CaptionRect(index);
    // An invalid index gives a null caption rectangle, and then a null band rectangle.
    if (caption.isNull())
        return {};
    return QRectF(caption.left(), caption.bottom(), caption.width(), qMax(0.0, CurrentPage()->Band(index)->Height));
}

int TfrDesignDocument::BandOf(const TfrView *view) const
{
    const TfrPage *page = CurrentPage();
    // Only the current page is searched, so a view on another page answers -1.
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
    // An object's Rect is measured from its band's top-left corner; shifting by that corner gives
    // design-page millimetres.
    return view->Rect.translated(BandRect(band).topLeft());
}

QSizeF TfrDesignDocument::DesignSize() const
{
    const TfrPage *page = CurrentPage();
    // Without a page the size of A4 portrait is answered.
    if (!page)
        return QSizeF(210, 297);
    QSizeF size = page->PageSize();
    double bottom = page->ContentRect().top();
    if (page->BandCount() > 0) {
        const QRectF last = BandRect(page->BandCount() - 1);
        bottom = last.bottom();
        // Objects reaching below their band widen the design too.
        for (int i = 0; i < page->BandCount(); ++i) {
            const double top = BandRect(i).top();
            for (int k = 0; k < page->Band(i)->ObjectCount(); ++k)
                bottom = qMax(bottom, top + page->Band(i)->Object(k)->Rect.bottom());
        }
    }
    // Never smaller than the page; otherwise the lowest band or object plus the bottom margin.
    // Example: a page 297 tall, bottom margin 10, an object reaching to 300 gives 310.
    size.setHeight(qMax(size.height(), bottom + page->Margins.bottom()));
    return size;
}

int TfrDesignDocument::BandAt(const QPointF &mm) const
{
    const TfrPage *page = CurrentPage();
    if (!page)
        return -1;
    for (int i = 0; i < page->BandCount(); ++i) {
        // Caption and band form one strip; the top counts and the bottom does not, so a point on a
        // border belongs to the lower band.
        const QRectF r = CaptionRect(i).united(BandRect(i));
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
    // The handle is tested first, so the selected object's corner wins even where another object
    // is drawn above it.
    if (TfrView *selected = SelectedObject()) {
        const QRectF r = ObjectRect(selected);
        // Both coordinates must lie within tolerance of the bottom-right corner.
        if (!r.isNull() && std::abs(mm.x() - r.right()) <= tolerance && std::abs(mm.y() - r.bottom()) <= tolerance) {
            hit.Part = HitPart::ObjectHandle;
            hit.Object = selected;
            hit.Band = BandOf(selected);
            return hit;
        }
    }
    // Topmost object first: later bands and later objects are drawn on top.
    for (int b = page->BandCount() - 1; b >= 0; --b) {
        const TfrBand *band = page->Band(b);
        for (int k = band->ObjectCount() - 1; k >= 0; --k) {
            TfrView *v = band->Object(k);
            // The rectangle grows by tolerance on every side, so thin lines can be hit.
            const QRectF r = ObjectRect(v).adjusted(-tolerance, -tolerance, tolerance, tolerance);
            if (r.contains(mm)) {
                hit.Part = HitPart::Object;
                hit.Object = v;
                hit.Band = b;
                return hit;
            }
        }
    }
    // Bottom edges are tested only after all objects, so an object lying over a band's bottom edge
    // takes the click.
    for (int b = 0; b < page->BandCount(); ++b) {
        const QRectF r = BandRect(b);
        if (std::abs(mm.y() - r.bottom()) <= tolerance && mm.x() >= r.left() - tolerance
            && mm.x() <= r.right() + tolerance) {
            hit.Part = HitPart::BandBottom;
            hit.Band = b;
            return hit;
        }
    }
    // Otherwise the band or caption under the point, or nothing.
    const int b = BandAt(mm);
    if (b >= 0) {
        hit.Part = HitPart::Band;
        hit.Band = b;
    }
    return hit;
}

// --- selection -------------------------------------------------------------

int TfrDesignDocument::SelectedBand() const
{
    return m_selection.isEmpty() ? m_band : BandOf(m_selection.last());
}

void TfrDesignDocument::setSelection(const QList<TfrView *> &views, int band)
{
    QList<TfrView *> valid;
    // Nulls, duplicates and views not on the current page are dropped; the first appearance keeps
    // its place in the order.
    for (TfrView *v : views)
        if (v && !valid.contains(v) && BandOf(v) >= 0)
            valid << v;
    const TfrPage *page = CurrentPage();
    // A band stays selected only with no objects and a valid index, so objects and a band are not
    // selected together.
    if (!valid.isEmpty() || !page || band < 0 || band >= page->BandCount())
        band = -1;
    // Compared element by element: Qt 6.4's list comparison hands two empty
    // lists' null buffers to memcmp, which UBSan rightly reports.
    const bool sameViews = valid.size() == m_selection.size()
                           && std::equal(valid.cbegin(), valid.cend(), m_selection.cbegin());
    // Nothing changes and no signal goes out when the selection is the same.
    if (sameViews && band == m_band)
        return;
    m_selection = valid;
    m_band = band;
    // With no pending change the new selection joins the base, so undoing the next step brings it
    // back; during a pending change the base keeps the selection from before that change.
    if (!m_dirty)
        m_baseSelection = SelectionState();
    emit SelectionChanged();
}

void TfrDesignDocument::SelectObject(TfrView *view)
{
    setSelection(view ? QList<TfrView *>{view} : QList<TfrView *>{}, -1);
}

void TfrDesignDocument::ToggleObject(TfrView *view)
{
    QList<TfrView *> views = m_selection;
    // removeOne answers true when the view was selected; otherwise the view is added at the end
    // and becomes SelectedObject().
    if (!views.removeOne(view))
        views << view;
    setSelection(views, -1);
}

void TfrDesignDocument::SelectObjects(const QList<TfrView *> &views)
{
    setSelection(views, -1);
}

void TfrDesignDocument::SelectInRect(const QRectF &mm, bool add)
{
    // With add the old selection stays first in the order, so the alignment reference does not
    // change.
    QList<TfrView *> views = add ? m_selection : QList<TfrView *>{};
    const TfrPage *page = CurrentPage();
    const QRectF area = mm.normalized();
    for (int b = 0; page && b < page->BandCount(); ++b)
        for (int k = 0; k < page->Band(b)->ObjectCount(); ++k) {
            TfrView *v = page->Band(b)->Object(k);
            // Flat lines have no area; a hair of width lets them be caught.
            if (ObjectRect(v).adjusted(-0.01, -0.01, 0.01, 0.01).intersects(area) && !views.contains(v))
                views << v;
        }
    setSelection(views, -1);
}

void TfrDesignDocument::SelectAll()
{
    // A rectangle far beyond any page catches every object on the current page.
    SelectInRect(QRectF(QPointF(-1e6, -1e6), QPointF(1e6, 1e6)), false);
}

void TfrDesignDocument::SelectBand(int index)
{
    setSelection({}, index);
}

void TfrDesignDocument::ClearSelection()
{
    setSelection({}, -1);
}

TfrDesignSelection TfrDesignDocument::SelectionState() const
{
    TfrDesignSelection sel;
    sel.Page = m_pageIndex;
    sel.Band = m_band;
    const TfrPage *page = CurrentPage();
    for (TfrView *v : m_selection) {
        const int b = BandOf(v);
        if (b >= 0)
            sel.Objects << qMakePair(b, page->Band(b)->IndexOf(v));
    }
    return sel;
}

// --- editing ---------------------------------------------------------------

QString TfrDesignDocument::BandRefusal(TfrBandType type, int exceptIndex) const
{
    const TfrPage *page = CurrentPage();
    // Without a page no reason is given.
    return page ? TfrDesignBandRules::Refusal(*page, type, exceptIndex) : QString();
}

TfrBand *TfrDesignDocument::AddBand(TfrBandType type, double height)
{
    TfrPage *page = CurrentPage();
    if (!page)
        return nullptr;
    const QString refusal = BandRefusal(type);
    // A refused band changes nothing and leaves no history step.
    if (!refusal.isEmpty()) {
        emit Refused(refusal);
        return nullptr;
    }
    const int pos = TfrDesignBandRules::InsertPosition(*page, type);
    // The band rules choose the position; the height is raised to at least MinBandHeight.
    TfrBand *band = page->AddBand(std::make_unique<TfrBand>(type, qMax(MinBandHeight, height)), pos);
    NotifyChanged();
    // Selected before the Commit, so the step's after state has the new band selected.
    SelectBand(pos);
    Commit(QStringLiteral("Band einfügen"));
    return band;
}

bool TfrDesignDocument::DeleteBand(int index, const QString &stepName)
{
    TfrPage *page = CurrentPage();
    if (!page || index < 0 || index >= page->BandCount())
        return false;
    // The selection is cleared first, since it may hold objects of the band being removed.
    ClearSelection();
    page->RemoveBand(index);
    NotifyChanged();
    Commit(stepName.isEmpty() ? QStringLiteral("Band löschen") : stepName);
    return true;
}

void TfrDesignDocument::SetBandHeight(int index, double height)
{
    TfrPage *page = CurrentPage();
    if (!page || !page->PickedBand(index))
        return;
    page->Band(index)->Height = qMax(MinBandHeight, height);
    // No Commit here: a height drag calls this many times, and the name waits for the commit that
    // ends it.
    NotifyChanged(QStringLiteral("Bandhöhe ändern"));
}

bool TfrDesignDocument::SetBandType(int index, TfrBandType type)
{
    TfrPage *page = CurrentPage();
    if (!page || !page->PickedBand(index))
        return false;
    // An unchanged type counts as success without a history step.
    if (page->Band(index)->Type == type)
        return true;
    // exceptIndex leaves this band's own present type out of the count.
    const QString refusal = BandRefusal(type, index);
    if (!refusal.isEmpty()) {
        emit Refused(refusal);
        return false;
    }
    page->Band(index)->Type = type;
    // The step is left pending for the caller's Commit.
    NotifyChanged(QStringLiteral("Bandart ändern"));
    return true;
}

bool TfrDesignDocument::SortBands()
{
    TfrPage *page = CurrentPage();
    QList<TfrBand *> before;
    for (int i = 0; i < page->BandCount(); ++i)
        before << page->Band(i);
    // Only a selected band needs its index carried over; selected objects are held by pointer and
    // keep their band.
    const int selected = m_selection.isEmpty() ? m_band : -1;
    TfrBand *selectedBand = page->PickedBand(selected);
    page->SortBandsInPrintOrder();
    QList<TfrBand *> after;
    for (int i = 0; i < page->BandCount(); ++i)
        after << page->Band(i);
    // Orders are compared by band pointer, so an already sorted page answers false without a step.
    if (after == before)
        return false;
    if (selectedBand)
        m_band = after.indexOf(selectedBand);
    NotifyChanged();
    // m_band is set directly, not through setSelection, so the signal goes out here.
    emit SelectionChanged();
    Commit(QStringLiteral("Bänder ordnen"));
    return true;
}

bool TfrDesignDocument::NameTaken(const QString &name, const TfrView *except) const
{
    // Every page is searched, so names are unique in the whole report.
    for (int p = 0; p < m_report->PageCount(); ++p) {
        const TfrPage *page = m_report->Page(p);
        for (int b = 0; b < page->BandCount(); ++b)
            for (int k = 0; k < page->Band(b)->ObjectCount(); ++k) {
                const TfrView *v = page->Band(b)->Object(k);
                if (v != except && v->Name == name)
                    return true;
            }
    }
    return false;
}

QString TfrDesignDocument::FreeName(const QString &stem) const
{
    int highest = 0;
    // Only the stem followed by digits alone matches, the stem escaped. Example: stem "Memo" with
    // names Memo1, Memo7 and Memo7a gives highest 7, so the answer is "Memo8".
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
    // Without any match the answer is the stem with 1.
    return stem + QString::number(highest + 1);
}

namespace {
QString defaultStem(TfrViewKind kind)
{
    switch (kind) {
    case TfrViewKind::Memo: return QStringLiteral("Memo");
    case TfrViewKind::Picture: return QStringLiteral("Bild");
    case TfrViewKind::Line: return QStringLiteral("Linie");
    case TfrViewKind::Shape: return QStringLiteral("Form");
    }
    // Reached only for a kind none of the cases names.
    return QStringLiteral("Objekt");
}
} // namespace

void TfrDesignDocument::GiveFreeName(TfrView *view)
{
    const QString fallbackStem = defaultStem(view->Kind());
    // A non-empty name that no other object carries stays.
    if (!view->Name.isEmpty() && !NameTaken(view->Name, view))
        return;
    QString stem = view->Name;
    // Trailing digits are cut off: "Titel2" gives the stem "Titel"; a name of digits only, such as
    // "123", falls back to the kind's stem.
    while (!stem.isEmpty() && stem.back().isDigit())
        stem.chop(1);
    view->Name = FreeName(stem.isEmpty() ? fallbackStem : stem);
}

TfrView *TfrDesignDocument::AddObject(TfrViewKind kind, int band, const QRectF &rect)
{
    TfrPage *page = CurrentPage();
    if (!page || !page->PickedBand(band))
        return nullptr;
    std::unique_ptr<TfrView> view;
    switch (kind) {
    case TfrViewKind::Memo: view = std::make_unique<TfrMemoView>(); break;
    case TfrViewKind::Picture: view = std::make_unique<TfrPictureView>(); break;
    case TfrViewKind::Line: view = std::make_unique<TfrLineView>(); break;
    case TfrViewKind::Shape: view = std::make_unique<TfrShapeView>(); break;
    }
    // Named before it joins the band, on the stem of its kind.
    view->Name = FreeName(defaultStem(kind));
    TfrView *added = page->Band(band)->AddObject(std::move(view));
    // The rectangle is normalized and kept to the minimum size; a line may still be flat.
    added->Rect = limitedRect(added, rect.normalized());
    NotifyChanged();
    SelectObject(added);
    Commit(QStringLiteral("Objekt einfügen"));
    return added;
}

bool TfrDesignDocument::DeleteSelection(const QString &stepName)
{
    if (!m_selection.isEmpty()) {
        // The selection is copied and emptied before removal, so it holds none of the views being
        // removed.
        const QList<TfrView *> doomed = m_selection;
        m_selection.clear();
        m_band = -1;
        for (TfrView *v : doomed) {
            TfrBand *band = CurrentPage()->Band(BandOf(v));
            band->RemoveObject(band->IndexOf(v));
        }
        NotifyChanged();
        emit SelectionChanged();
        Commit(stepName.isEmpty() ? QStringLiteral("Löschen") : stepName);
        return true;
    }
    // Only without selected objects is the selected band deleted.
    if (m_band >= 0)
        return DeleteBand(m_band, stepName);
    return false;
}

void TfrDesignDocument::placeObject(TfrView *view, const QPointF &topLeftMm)
{
    const int from = BandOf(view);
    if (from < 0)
        return;
    TfrPage *page = CurrentPage();
    int to = BandAt(topLeftMm);
    // A point off every band keeps the object in its own band.
    if (to < 0)
        to = from;
    const QPointF origin = BandRect(to).topLeft();
    QRectF r = view->Rect;
    // x is measured from the target band's left edge; y is kept at zero or more, so a point 3 mm
    // above the band's top puts the object at its top.
    r.moveTopLeft(QPointF(topLeftMm.x() - origin.x(), qMax(0.0, topLeftMm.y() - origin.y())));
    if (to != from) {
        TfrBand *source = page->Band(from);
        // The object passes from the source band to the target band by TakeObject and AddObject.
        page->Band(to)->AddObject(source->TakeObject(source->IndexOf(view)));
    }
    // Rect is set after the move, measured against the target band.
    view->Rect = r;
}

void TfrDesignDocument::MoveObjectTo(TfrView *view, const QPointF &topLeftMm)
{
    // A view that is not on the current page is ignored.
    if (BandOf(view) < 0)
        return;
    placeObject(view, topLeftMm);
    // No Commit: a drag calls this step by step and commits at its end.
    NotifyChanged(QStringLiteral("Verschieben"));
}

QRectF TfrDesignDocument::limitedRect(const TfrView *view, const QRectF &rect) const
{
    QRectF r = rect.normalized();
    // Lines may be flat; every other kind keeps at least MinObjectSize in each direction.
    const double minSize = view->Kind() == TfrViewKind::Line ? 0.0 : MinObjectSize;
    if (view->Kind() == TfrViewKind::Line) {
        // A line keeps the direction it was drawn in; only flat is allowed.
        r = rect;
        if (r.width() < 0)
            r.setWidth(0);
        if (r.height() < 0)
            r.setHeight(0);
    }
    // Example: a memo 0.4 wide becomes 1.0 wide.
    r.setWidth(qMax(minSize, r.width()));
    r.setHeight(qMax(minSize, r.height()));
    return r;
}

void TfrDesignDocument::SetObjectRect(TfrView *view, const QRectF &rect)
{
    if (!view)
        return;
    view->Rect = limitedRect(view, rect);
    NotifyChanged(QStringLiteral("Größe ändern"));
}

void TfrDesignDocument::BeginMove()
{
    m_moveStart.clear();
    for (TfrView *v : m_selection)
        m_moveStart << MoveStart{v, ObjectRect(v).topLeft(), v->Rect.size()};
}

void TfrDesignDocument::MoveSelectionBy(const QPointF &deltaMm)
{
    bool moved = false;
    for (const MoveStart &s : std::as_const(m_moveStart)) {
        const QPointF before = ObjectRect(s.View).topLeft();
        placeObject(s.View, s.TopLeft + deltaMm);
        // The place before and after is compared, so a delta that moves nothing (an object held at
        // its band's top) marks nothing as changed.
        moved = moved || ObjectRect(s.View).topLeft() != before;
    }
    if (moved)
        NotifyChanged(QStringLiteral("Verschieben"));
}

void TfrDesignDocument::ResizeSelectionBy(const QSizeF &deltaMm)
{
    bool resized = false;
    for (const MoveStart &s : std::as_const(m_moveStart)) {
        if (BandOf(s.View) < 0)
            continue;
        // Start size plus delta at the present top-left. Example: a memo of 20 × 10 with delta (5,
        // -9.5) gives 25 × 0.5, raised to 25 × 1.
        const QRectF r = limitedRect(s.View, QRectF(s.View->Rect.topLeft(), s.Size + deltaMm));
        resized = resized || r != s.View->Rect;
        s.View->Rect = r;
    }
    if (resized)
        NotifyChanged(QStringLiteral("Größe ändern"));
}

void TfrDesignDocument::Align(TfrDesignAlignment::TAlign how)
{
    QList<QRectF> rects;
    // Design-page rectangles, so objects on different bands align against each other.
    for (TfrView *v : m_selection)
        rects << ObjectRect(v);
    const QList<QRectF> aligned = TfrDesignAlignment::Apply(how, rects);
    // When the alignment changes nothing, no step is recorded.
    if (aligned == rects)
        return;
    for (int i = 0; i < m_selection.size(); ++i) {
        TfrView *v = m_selection[i];
        if (aligned[i].topLeft() != rects[i].topLeft())
            placeObject(v, aligned[i].topLeft());
        // The aligned size is applied after the move, kept to the size limits.
        v->Rect = limitedRect(v, QRectF(v->Rect.topLeft(), aligned[i].size()));
    }
    NotifyChanged();
    Commit(QStringLiteral("Ausrichten"));
}

void TfrDesignDocument::BringToFront()
{
    bool moved = false;
    for (TfrView *v : std::as_const(m_selection)) {
        TfrBand *band = CurrentPage()->Band(BandOf(v));
        const int from = band->IndexOf(v);
        // An object already last counts as no change.
        moved = moved || from != band->ObjectCount() - 1;
        // In selection order, so the last selected ends on top among the selected objects of its
        // band.
        band->MoveObject(from, band->ObjectCount() - 1);
    }
    if (moved) {
        NotifyChanged();
        Commit(QStringLiteral("In den Vordergrund"));
    }
}

void TfrDesignDocument::SendToBack()
{
    bool moved = false;
    // Backwards, so the selection keeps its order among itself at the back.
    for (auto it = m_selection.crbegin(); it != m_selection.crend(); ++it) {
        TfrBand *band = CurrentPage()->Band(BandOf(*it));
        const int from = band->IndexOf(*it);
        moved = moved || from != 0;
        band->MoveObject(from, 0);
    }
    if (moved) {
        NotifyChanged();
        Commit(QStringLiteral("In den Hintergrund"));
    }
}

bool TfrDesignDocument::Duplicate()
{
    if (m_selection.isEmpty())
        return false;
    QList<TfrView *> copies;
    for (TfrView *v : std::as_const(m_selection)) {
        std::unique_ptr<TfrView> copy = v->Clone();
        // The clone lies 2 mm right and 2 mm down from its original.
        copy->Rect.translate(2.0, 2.0);
        TfrView *added = CurrentPage()->Band(BandOf(v))->AddObject(std::move(copy));
        // Renamed after joining the band: the original still carries the name, so NameTaken finds
        // it and the copy gets a free one.
        GiveFreeName(added);
        copies << added;
    }
    NotifyChanged();
    // The copies become selected in the order of their originals.
    SelectObjects(copies);
    Commit(QStringLiteral("Duplizieren"));
    return true;
}

int TfrDesignDocument::PasteTargetBand() const
{
    const TfrPage *page = CurrentPage();
    if (!page || page->BandCount() == 0)
        return -1;
    // The selected band, or the band of the selected object.
    if (SelectedBand() >= 0)
        return SelectedBand();
    // Without a selection, the first MasterData band.
    for (int i = 0; i < page->BandCount(); ++i)
        if (page->Band(i)->Type == TfrBandType::MasterData)
            return i;
    return 0;
}

bool TfrDesignDocument::InsertVariable(const QString &name)
{
    TfrView *v = SelectedObject();
    if (!v || v->Kind() != TfrViewKind::Memo)
        return false;
    // Example: name "Datum" gives "[Datum]", appended to the last line, or the first line of an
    // empty memo.
    const QString text = QLatin1Char('[') + name + QLatin1Char(']');
    if (v->Memo.isEmpty())
        v->Memo << text;
    else
        v->Memo.last() += text;
    NotifyChanged();
    Commit(QStringLiteral("Variable einfügen"));
    return true;
}

// --- undo ------------------------------------------------------------------

void TfrDesignDocument::Commit(const QString &name, const QString &mergeKey)
{
    // Without a change since the last step nothing is recorded, so Undo, Redo and SaveToFile may
    // call this at any time.
    if (!m_dirty)
        return;
    auto after = TfrDesignSnapshot::Take(*m_report);
    const TfrDesignSelection selectionAfter = SelectionState();
    // The name given wins, then the pending name, then "Ändern".
    const QString stepName = name.isEmpty() ? (m_pendingName.isEmpty() ? QStringLiteral("Ändern") : m_pendingName)
                                            : name;
    // Before is the base, after the fresh snapshot, each with its selection; the command's first
    // redo is skipped, so the push leaves the report as it is.
    auto *command = new TfrDesignCommand(this, stepName, mergeKey, m_base, m_baseSelection, after, selectionAfter);
    m_base = std::move(after);
    m_baseSelection = selectionAfter;
    m_dirty = false;
    m_pendingName.clear();
    // m_dirty is already cleared, so the cleanChanged handler may act during the push.
    m_undo->push(command);
    // After the push the clean mark decides whether the report counts as modified.
    markModified(!m_undo->isClean());
}

void TfrDesignDocument::Undo()
{
    // A pending change is committed first, so the undo reverts it as a step of its own.
    Commit();
    m_undo->undo();
}

void TfrDesignDocument::Redo()
{
    Commit();
    m_undo->redo();
}

void TfrDesignDocument::RestoreState(const std::shared_ptr<const TfrDesignSnapshot> &state,
                                     const TfrDesignSelection &selection)
{
    // The whole report is replaced; the restored state becomes the base, as it now is the
    // history's position.
    state->RestoreInto(*m_report);
    m_base = state;
    m_dirty = false;
    m_pendingName.clear();
    m_moveStart.clear();
    // The page index is kept in range; selection pairs that name no band or object are dropped.
    m_pageIndex = qBound(0, selection.Page, m_report->PageCount() - 1);
    m_selection.clear();
    m_band = -1;
    const TfrPage *page = CurrentPage();
    for (const auto &[b, k] : selection.Objects)
        if (b >= 0 && b < page->BandCount() && k >= 0 && k < page->Band(b)->ObjectCount())
            m_selection << page->Band(b)->Object(k);
    // A band is selected only when no object was found, keeping the rule of setSelection.
    if (m_selection.isEmpty() && page->PickedBand(selection.Band))
        m_band = selection.Band;
    // The base selection is taken from what was actually found.
    m_baseSelection = SelectionState();
    // The history's clean mark follows once the stack has moved (cleanChanged).
    emit PageChanged();
    emit SelectionChanged();
    emit Changed();
}

void TfrDesignDocument::rebase()
{
    m_base = TfrDesignSnapshot::Take(*m_report);
    m_baseSelection = SelectionState();
    m_dirty = false;
    m_pendingName.clear();
}

// --- files -----------------------------------------------------------------

void TfrDesignDocument::reset()
{
    // The selection is cleared directly, without setSelection, and the signals go out at the end.
    m_selection.clear();
    m_moveStart.clear();
    m_band = -1;
    m_pageIndex = 0;
    if (m_report->PageCount() == 0)
        m_report->AddPage();
    // The history is emptied, and rebase makes the present report the base.
    m_undo->clear();
    rebase();
    emit SelectionChanged();
    emit PageChanged();
}

void TfrDesignDocument::NewReport()
{
    // The variable list is saved around Clear and put back.
    const QStringList variables = m_report->Variables;
    m_report->Clear();
    m_report->Variables = variables;
    m_fileName.clear();
    reset();
    // Nothing is pending after reset, so this only sets the clean mark and clears Modified.
    SetModified(false);
    emit Changed();
    emit FileChanged();
}

bool TfrDesignDocument::LoadFromFile(const QString &fileName)
{
    // The load hook may have replaced the variables even when the file was
    // refused; the pages, the history and the modified mark stay then, so a
    // failed open loses no unsaved work.
    struct Refresh {
        TfrDesignDocument *d;
        // Runs on every way out of the function, a throw from LoadFromFile included.
        ~Refresh() { emit d->Changed(); }
    } refresh{this};
    const bool ok = m_report->LoadFromFile(fileName);
    if (ok) {
        // Only a successful load replaces pages, history and modified mark.
        reset();
        m_fileName = fileName;
        SetModified(false);
        emit FileChanged();
    }
    return ok;
}

void TfrDesignDocument::SaveToFile(const QString &fileName)
{
    // A pending change is committed first, so the clean mark lands on a step holding the saved
    // state.
    Commit();
    m_report->SaveToFile(fileName);
    m_fileName = fileName;
    m_undo->setClean();
    SetModified(false);
    emit FileChanged();
}

void TfrDesignDocument::SetModified(bool modified)
{
    if (!modified) {
        // The present state becomes clean: a pending change is committed first, so the clean mark
        // sits on the step holding it.
        Commit();
        m_undo->setClean();
    }
    // true only sets the mark; the history's clean index stays.
    markModified(modified);
}

void TfrDesignDocument::markModified(bool modified)
{
    // FileChanged goes out only when the mark really changes.
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit FileChanged();
}

void TfrDesignDocument::NotifyChanged(const QString &name)
{
    m_dirty = true;
    if (!name.isEmpty())
        m_pendingName = name;
    // A pending change always counts as modified.
    markModified(true);
    emit Changed();
}

double TfrDesignDocument::Snap(double mm, double grid)
{
    // Example: 3.26 on grid 0.5 gives round(6.52) = 7, so 3.5; a grid of zero or less leaves the
    // value as it is.
    return grid > 0 ? std::round(mm / grid) * grid : mm;
}
